#pragma once

#include <QPixmap>

// The program's own pictures of the couple, laying, hatching and health screens, drawn at run
// time.
namespace DrawnPicture {
// A pigeon in profile: blue-grey with the ♂ sign for the male, rose with ♀ for the female.
QPixmap pigeon(bool male, int size = 64);
// Two eggs in a nest (the laying screen).
QPixmap eggs(int size = 64);
// A cracked egg with a chick looking out (the hatching screens).
QPixmap hatching(int size = 64);
// A medicine bottle with a red cross on its label (the health record).
QPixmap health(int size = 64);
} // namespace DrawnPicture
