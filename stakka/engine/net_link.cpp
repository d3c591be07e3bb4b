/*
 * Builds the link that sends nothing on first use, then reuses it.
 */
#include "engine/net_link.h"

NetLink& NetLink::Silent() {
    static NetLink silent;
    return silent;
}
