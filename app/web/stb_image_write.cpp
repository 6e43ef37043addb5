// The PNG writer of the window's screenshots: the desktop build links Debian's
// libstb; the page compiles the header's implementation itself.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
