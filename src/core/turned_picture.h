#pragma once

#include <QImage>

// The picture turned by degrees about its centre (clockwise on screen for positive angles, as
// QTransform::rotate turns) onto a canvas just large enough to hold all of it, the corners it uncovers
// white, the pixels between taken by cubic interpolation. A grey picture stays grey; any other comes back as RGB32.
// Keeps the stated resolution. The page the text model reads and the side picture archived are turned by
// this one function, so that the words' boxes fall on the archived print.
QImage TurnedOnWhite(const QImage& picture, double degrees);
