// Drawing on the framebuffer (placeholder until the kit's drawing lands).
#include "platform/bgi.h"
#include "platform/screen_state.h"

namespace platform {
void reset_drawing_state() {}
}  // namespace platform

namespace bgi {
void cleardevice() {}
void setcolor(int) {}
int getcolor() { return 15; }
void line(int, int, int, int) {}
void moveto(int, int) {}
void lineto(int, int) {}
int getx() { return 0; }
int gety() { return 0; }
void putpixel(int, int, int) {}
int getpixel(int, int) { return 0; }
void settextstyle(int, int, int) {}
void settextjustify(int, int) {}
void outtextxy(int, int, const char*) {}
int textwidth(const char* text) { int n = 0; while (text[n] != '\0') ++n; return n * 8; }
int textheight(const char*) { return 8; }
}  // namespace bgi
