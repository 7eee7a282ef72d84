#pragma once

#include "core/image_slots.h"

#include <QImage>
#include <QRect>

// Turns an image by degrees; positive angles turn counter-clockwise as seen on screen. The turn
// after scanning, "Resmi Döndür" and the orientation correction all use this one sense, which is
// also the sense of the OCR engine's orientation codes.
QImage RotateImage(const QImage& image, int degrees);

// Orientation code of the OCR engine: 1 → 90 degrees, 2 → -90, 3 → 180; anything else leaves the
// image as it is.
int RotationOfCode(int code);
void RotateByCode(ImageSlots& slots, ImageSlot slot, int code);

// Turns an image by degrees (the sense of QTransform::rotate: clockwise on screen) onto a white ground large
// enough to hold all of it, the page where the OCR engine's straightening puts the page it reads, so that
// the words' boxes fall on its print. A grey image stays grey, any other comes back as RGB32.
QImage StraightenImage(const QImage& image, double degrees);

// Cuts away the outer rows and columns that are pure white. An image that is white all over is
// left as it is.
QImage CropWhiteBorder(const QImage& image);

// Copies one view's image into another.
void CopyImage(ImageSlots& slots, ImageSlot source, ImageSlot target);

// Crops the slot's image to its selection and drops the selection. False, with nothing changed,
// when there is no selection.
bool CropSlotToSelection(ImageSlots& slots, ImageSlot slot);
