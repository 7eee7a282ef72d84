#pragma once

#include <QImage>

// The picture as a grey page whose paper is evenly white: the colour channel in which the print stands out
// most, divided by its own background (the paper's light, smoothed over an area much larger than a
// character), so that a lamp's warm or uneven light, a shadow or a glare's halo no longer shift the
// threshold between print and paper, and faint fine print behind the text fades towards the paper. Keeps
// the picture's size and stated resolution.
QImage EvenLight(const QImage& picture);
