#pragma once

// Binds a socket of the type (SOCK_DGRAM, SOCK_STREAM) to the port on every address without
// sharing it, and closes it again. Any socket that holds the port refuses such a bind, also one
// that shares its address (SO_REUSEADDR, as the SIP library binds its own), whose second bind
// would succeed and then share its traffic. Port 0 takes one that the system picks.
// Returns the port bound, or 0.
int bindUnshared(int socketType, int port);
