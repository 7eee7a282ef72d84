/*
 * Prints or designs the registration card of the store's current record. bindTo connects both
 * actions through one guard that shows any EException in an error box; the design action raises
 * the design flag before running the same path. PrintRegistrationCard reads the flag, lowers it
 * again on leaving, and loads the template from the program folder. It then either opens the
 * designer on the template or records a print in the audit trail and opens a preview named after
 * the record's KIMLIKID.
 */
#include "ui/registration_card_commands.h"

#include "core/eexception.h"
#include "output/card_binding.h"
#include "output/card_design_flag.h"
#include "output/card_rendering.h"
#include "output/card_template_file.h"
#include "records/record_store.h"
#include "records/record_texts.h"
#include "ui/card_designer.h"
#include "ui/card_print_preview.h"
#include "ui/message_boxes.h"

#include <QAction>
#include <QDateTime>

RegistrationCardCommands::RegistrationCardCommands(QString programFolder, RecordStore& store, QWidget* window)
    : QObject(window), programFolder_(std::move(programFolder)), store_(store), window_(window) {}

void RegistrationCardCommands::bindTo(QAction* print, QAction* design) {
    auto guarded = [this] {
        try {
            PrintRegistrationCard();
        } catch (const EException& e) {
            ShowErrorBox(window_, e.text());
        }
    };
    connect(print, &QAction::triggered, this, guarded);
    connect(design, &QAction::triggered, this, [guarded] {
        // The flag is raised before the shared path runs, so PrintRegistrationCard sees it as a
        // design request.
        SetCardDesignFlag(true);
        guarded();
    });
}

void RegistrationCardCommands::PrintRegistrationCard() {
    RequireCardPainting();
    const bool design = CardDesignFlag();
    // From this point on, the destructor lowers the flag on every exit: after the designer
    // returns, after the preview, or when an exception is thrown. A design request therefore never
    // carries over into the next print.
    struct ClearFlag {
        ~ClearFlag() { SetCardDesignFlag(false); }
    } clearFlag;
    const CardTemplateFile file(programFolder_);
    const QByteArray text = file.load();
    CardValues values{RecordTexts(store_.currentRecord()), QDateTime::currentDateTime(), 1};
    if (design) {
        CardDesigner designer(file, std::move(values), text, window_);
        designer.exec();
        return;
    }
    // The file name is KayitKarti.pdf when KIMLIKID is empty; for example, id 57 gives
    // KayitKarti_57.pdf.
    const QString id = values.fields.value(QStringLiteral("KIMLIKID"));
    // Only printing is written to the audit trail; opening the designer is not.
    store_.logAction(AuditAction::Print, store_.currentId());
    CardPrintPreview preview(BindCard(text, values),
                             id.isEmpty() ? QStringLiteral("KayitKarti.pdf")
                                          : QStringLiteral("KayitKarti_%1.pdf").arg(id),
                             window_);
    preview.exec();
}
