#pragma once

#include <QPixmap>

// The six status pictures of a record: 101 dead, 102 sold, 103 eaten, 104 alive,
// 105 not sold, 106 not eaten. Drawn by the program itself.
namespace StatusPicture {
QPixmap picture(int resource, int size = 48);
} // namespace StatusPicture
