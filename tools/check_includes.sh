#!/usr/bin/env bash
# Enforces the include rules of docs/ARCHITECTURE.md on every tracked C++ file:
#   - the game cores (kubrola/game; stakka/engine outside view/, stakka/records outside ui/
#     and dialogs/) include only the standard library and each other, kubrola's also its
#     vocabulary (kubrola/vocabulary, plain constants that belong to no layer);
#   - stakka/net outside ui/ adds POSIX and nothing of Qt, SDL or OpenGL;
#   - no platform kit (kubrola/platform, stakka/platform) includes a game header;
#   - nothing crosses between the two games.
# Prints each broken rule with its file and line; exits 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

# The C++20 standard library, with the C headers in their <cxxx> form.
std_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
  condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring
  ctime cuchar cwchar cwctype deque exception execution filesystem format forward_list fstream
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits
  list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
  ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream
  stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version "

# POSIX and Linux system headers the network layer may use.
is_posix() {
    case "$1" in
        sys/* | netinet/* | arpa/* | unistd.h | fcntl.h | poll.h | netdb.h | signal.h | errno.h | \
            pthread.h | time.h) return 0 ;;
    esac
    return 1
}

is_std() { [[ "$std_headers" == *[[:space:]]"$1"[[:space:]]* ]]; }

# Which zone a file belongs to; the zone decides what it may include.
zone_of() {
    case "$1" in
        kubrola/game/*) echo kubrola-core ;;
        kubrola/vocabulary/*) echo kubrola-vocabulary ;;
        kubrola/platform/*) echo kubrola-kit ;;
        kubrola/*) echo kubrola ;;
        stakka/engine/view/* | stakka/records/ui/* | stakka/records/dialogs/*) echo stakka ;;
        stakka/engine/* | stakka/records/*) echo stakka-core ;;
        stakka/net/ui/*) echo stakka ;;
        stakka/net/*) echo stakka-net ;;
        stakka/platform/*) echo stakka-kit ;;
        stakka/*) echo stakka ;;
        *) echo other ;;
    esac
}

is_stakka_core_header() {
    case "$1" in
        engine/view/* | records/ui/* | records/dialogs/*) return 1 ;;
        engine/* | records/*) return 0 ;;
    esac
    return 1
}

failures=0
fail() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

# Checks one include of a file against its zone.
check_include() {
    local where=$1 zone=$2 kind=$3 name=$4
    local first=${name%%/*}
    # Nothing crosses between the games.
    case "$zone" in
        kubrola*)
            case "$first" in engine | records | net) [ "$kind" = quote ] &&
                fail "$where" "kubrola includes stakka's \"$name\"" ;; esac ;;
        stakka*)
            case "$first" in game | shell) [ "$kind" = quote ] &&
                fail "$where" "stakka includes kubrola's \"$name\"" ;; esac ;;
    esac
    case "$zone" in
        kubrola-core)
            if [ "$kind" = angle ]; then
                is_std "$name" || fail "$where" "the game core includes <$name>"
            elif [ "$first" != game ] && [ "$first" != vocabulary ]; then
                fail "$where" "the game core includes \"$name\""
            fi ;;
        kubrola-vocabulary)
            if [ "$kind" = quote ] || ! is_std "$name"; then
                fail "$where" "the vocabulary includes $name: it must stand alone"
            fi ;;
        stakka-core)
            if [ "$kind" = angle ]; then
                is_std "$name" || fail "$where" "the game core includes <$name>"
            elif ! is_stakka_core_header "$name"; then
                fail "$where" "the game core includes \"$name\""
            fi ;;
        stakka-net)
            if [ "$kind" = angle ]; then
                is_std "$name" || is_posix "$name" || fail "$where" "the network layer includes <$name>"
            elif ! { [ "$first" = net ] && [[ "$name" != net/ui/* ]]; } &&
                ! is_stakka_core_header "$name"; then
                fail "$where" "the network layer includes \"$name\""
            fi ;;
        kubrola-kit | stakka-kit)
            if [ "$kind" = quote ] && [ "$first" != platform ] &&
                ! { [ "$zone" = kubrola-kit ] && [ "$first" = vocabulary ]; }; then
                fail "$where" "a platform kit includes the game's \"$name\""
            fi ;;
    esac
}

while IFS= read -r file; do
    zone=$(zone_of "$file")
    [ "$zone" = other ] && continue
    while IFS= read -r hit; do
        line=${hit%%:*}
        text=${hit#*:}
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
            check_include "$file:$line" "$zone" angle "${BASH_REMATCH[1]}"
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            check_include "$file:$line" "$zone" quote "${BASH_REMATCH[1]}"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files -- 'kubrola/*.h' 'kubrola/*.hpp' 'kubrola/*.cpp' \
    'stakka/*.h' 'stakka/*.hpp' 'stakka/*.cpp' | sort -u)

# The build files say the same: what a target links, it may include.
build_rule() { # message pattern pathspec...
    local message=$1 pattern=$2
    shift 2
    while IFS= read -r hit; do
        fail "$hit" "$message"
    done < <(git grep -n -E "$pattern" -- "$@" | cut -d: -f1,2 || true)
}
build_rule "kubrola's build names a stakka target" '\bstakka_' \
    'kubrola/*CMakeLists.txt' 'kubrola/*.cmake'
build_rule "stakka's build names a kubrola target" '\bkubrola_' \
    'stakka/*CMakeLists.txt' 'stakka/*.cmake'
build_rule "a platform kit links a game target" '\bkubrola_(game|shell)\b' \
    'kubrola/platform/*CMakeLists.txt'
build_rule "a platform kit links a game target" '\bstakka_(engine|records|net|view|dialogs)\b' \
    'stakka/platform/*CMakeLists.txt'
build_rule "a game core links a platform library" '(Qt6|SDL2|OpenGL|assimp)::' \
    kubrola/game/CMakeLists.txt stakka/engine/CMakeLists.txt stakka/records/CMakeLists.txt

if [ "$failures" -gt 0 ]; then
    echo "include rules: $failures broken (see docs/ARCHITECTURE.md)" >&2
    exit 1
fi
echo "include rules: kept"
