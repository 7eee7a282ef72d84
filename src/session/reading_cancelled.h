#pragma once

#include "core/eexception.h"

// The operator declined to name the page's kind: the reading ends with nothing read, archived or saved.
// Not a fault to show in an error box, but a caller waiting for the reading learns it was not done.
class ReadingCancelled : public EException {
public:
    using EException::EException;
};
