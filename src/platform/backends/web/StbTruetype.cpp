// The font rasteriser's code for the web build. The desktop links Debian's compiled stb
// library; the cross compiler cannot, so it compiles the same header's implementation here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
