// The graphics kit: an EGA/VGA 16-colour framebuffer with the routines of the
// PC graphics kit that the graph view uses. Pixel (0, 0) is the top-left
// corner; colours are 0..15 of the standard EGA/VGA palette.
//
// Nothing is ever drawn outside the screen: a line draws exactly those pixels
// of the whole unclipped line that lie on the screen, and a point off the
// screen draws nothing.
#pragma once

namespace bgi {

// Driver codes reported by detectgraph.
enum graphics_driver {
  DETECT = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMONO = 5,
  IBM8514 = 6, HERCMONO = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
};
// The best mode of each supported driver.
inline constexpr int EGAHI = 1;   // 640 x 350, 16 colours
inline constexpr int VGAHI = 2;   // 640 x 480, 16 colours

inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;  // no memory for the graphics screen

// Justification for settextjustify.
inline constexpr int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0, TOP_TEXT = 2;

// The EGA/VGA driver that is part of the program, for registerfarbgidriver.
extern char EGAVGA_driver_far[];

// Reports the adapter (as the host was told) and its best mode.
void detectgraph(int* driver, int* mode);
// Registers a linked-in driver; returns the driver number or a negative error.
int registerfarbgidriver(void* driver);
// Enters graphics in the given driver and mode; graphresult() tells success
// (grNoLoadMem when no memory is left for the framebuffer).
void initgraph(int* driver, int* mode, const char* path);
// The result of the last kit operation that reports one (0 = grOk); reading it
// resets it to grOk.
int graphresult();
int getmaxx();
int getmaxy();
// Graphics again, screen cleared; colour 15, built-in font, justification
// (0, 2), whole-screen clipping, position (0, 0).
void setgraphmode(int mode);
// Back to the text mode in force before initgraph (a text mode set).
void restorecrtmode();
void cleardevice();                 // screen black, position (0, 0)
void setcolor(int colour);                   // colour numbers wrap at 16
int getcolor();
// Current colour; position unchanged. Both end points are lit, and a line and
// its reverse light the same pixels (Bresenham along the major axis, halves
// rounded away from the end with the smaller major coordinate).
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);                   // draws, then moves to (x, y)
int getx();
int gety();
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);                  // 0 off the screen
// Only the built-in 8 x 8 font (0), horizontal, size 1 is drawn.
void settextstyle(int font, int direction, int size);
// The text's box (8 pixels a character wide, 8 high) is placed so that
//   h 0: its first column is x   1: it begins at x - width / 2   2: its last column is x
//   v 0: its last row is y       1: it begins at y - 4           2: its first row is y
// (a label right-justified at 639 ends on column 639, one bottom-justified at
// 479 has its last row on 479). Values outside 0..2 leave it unchanged.
void settextjustify(int horizontal, int vertical);
// Draws text in the current colour by the justification; a character whose
// 8 x 8 cell is not wholly on the screen is not drawn. The position stays.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

}  // namespace bgi
