/*
 * Recognises the captions printed on the identity card by folding a word and looking it up in a
 * set built once from a fixed list. The same Folded function builds the set and folds the probe,
 * so case, punctuation, blanks and a missing dot on İ never decide a match.
 */
#include "reading/card_captions.h"

#include <QLocale>
#include <QSet>

namespace {

// Upper case by the Turkish rules, the dots of İ dropped (the engine loses them), punctuation and
// blanks taken out: "Mahalle - Köy" and "MAHALLE-KÖY" fold alike.
QString Folded(const QString& word) {
    // The Turkish locale maps i to İ and ı to I, so "ili" and "İli" both become "İLİ" before the
    // dots are dropped below.
    const QString upper = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(word);
    QString folded;
    for (QChar c : upper) {
        // Every İ becomes I, so "ILI" read without its dots matches "İli" from the list.
        if (c == u'İ') {
            folded += u'I';
        } else if (c.isLetter()) {
            folded += c;
        }
    }
    return folded;
}

const QSet<QString>& Captions() {
    // The lambda runs once, on the first call, and the static set then lives for the rest of the
    // run.
    static const QSet<QString> captions = [] {
        QSet<QString> set;
        for (const char* caption : {"T.C. Kimlik No",
                                    "Kimlik No",
                                    "Soyadı",
                                    "Adı",
                                    "Baba Adı",
                                    "Ana Adı",
                                    "Anne Adı",
                                    "Doğum Yeri",
                                    "Doğum Tarihi",
                                    "Seri No",
                                    "Seri",
                                    "Medeni Hali",
                                    "Medeni Hal",
                                    "Dini",
                                    "Kan Grubu",
                                    "Grubu",
                                    "Nüfusa Kayıtlı Olduğu",
                                    "İli",
                                    "İlçesi",
                                    "Mahalle - Köy",
                                    "Mahalle",
                                    "Köy",
                                    "Cilt No",
                                    "Aile Sıra No",
                                    "Sıra No",
                                    "Veriliş Nedeni",
                                    "Veriliş Tarihi",
                                    "Veren Makam",
                                    "Kayıt No",
                                    "Nüfus Cüzdanı",
                                    "Cinsiyeti",
                                    "Uyruğu"}) {
            set.insert(Folded(QString::fromUtf8(caption)));
        }
        return set;
    }();
    return captions;
}

} // namespace

bool IsCardCaption(const QString& word) {
    const QString folded = Folded(word);
    // A word with no letters at all, such as ":" or "12", folds to empty and is never taken as a
    // caption.
    return !folded.isEmpty() && Captions().contains(folded);
}
