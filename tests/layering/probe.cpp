// Compiled against one library with one header of another room: the layering allows the
// include exactly when that library links the header's own.
#include PROBE_HEADER
