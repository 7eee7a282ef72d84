#pragma once

#include <QByteArray>

// Whether a JPEG file's bytes run whole to their end-of-image marker. A JPEG cut short (a transfer
// broken off, a disk that filled) still decodes, with its missing rows painted grey and only a warning
// of the decoder; reading such a page would save an empty record. Bytes that are no JPEG count as whole:
// other formats are judged by their own decoders. Data after the end marker (a camera's trailer) is
// allowed.
bool JpegRunsToItsEnd(const QByteArray& data);
