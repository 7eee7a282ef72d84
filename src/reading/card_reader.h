#pragma once

#include "ocr/word.h"
#include "reading/card_templates.h"
#include "reading/template_alignment.h"

#include <QString>
#include <functional>

class GuestRecord;

// Reads the two sides of the Turkish identity card from a page's word list into a guest record: the
// record the reading started from (the one on screen, or an empty one), so that a back joins its front.
class CardReader {
public:
    explicit CardReader(const CardTemplates& templates, QString dateSeparator = QStringLiteral("."));

    // The operator may change the separator in the settings window while the program runs.
    void setDateSeparator(const QString& separator) { dateSeparator_ = separator; }

    // Each returns the texts read for edits that show no column (the hidden sink).
    EditTexts readFront(const Words& words, GuestRecord& record) const;
    EditTexts readBack(const Words& words, GuestRecord& record) const;

private:
    const CardTemplates& templates_;
    QString dateSeparator_;
};
