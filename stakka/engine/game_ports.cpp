/*
 * Provides one do-nothing instance, built on the first call and shared afterwards.
 */
#include "engine/game_ports.h"

GamePorts& GamePorts::Silent() {
    static GamePorts silent;
    return silent;
}
