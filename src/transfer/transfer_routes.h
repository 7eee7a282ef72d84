#pragma once

#include "core/guest_record.h"
#include "transfer/record_transfer.h"
#include "transfer/window_system.h"

#include <QString>
#include <functional>
#include <memory>

struct AppSettings;
class FieldMap;
class Settings;

// One target of a transfer. Each is fed the record as it was saved (read back from the store), never
// the edits on screen, and changes nothing of the record.
class TransferRoute {
public:
    virtual ~TransferRoute() = default;
    virtual TransferOutcome send(const GuestRecord& record) = 0;
};

// What choosing and building a route needs.
struct TransferRouteParts {
    const Settings& settings;
    const AppSettings& values;
    WindowSystem& windows;
    // The send list of a window form, reloaded from the definition file of the form found.
    FieldMap& sendList;
    // Opens the "Profile Aktar" window for the record; the window asks, writes and counts.
    std::function<void(const GuestRecord& record)> openProfileWindow;
};

// The route chosen, or the status that says why there is none.
struct RouteChoice {
    std::unique_ptr<TransferRoute> route;
    QString status;
};

// The one place a transfer's target is chosen: the web page when "Web Aktarim" is on (a target window
// open is brought to the front, but not needed); else target form 1, else form 2, found by class and
// caption; else the front office when its connection is set; else none ("Aktarılamadı ; Form veya
// Veritabanı Tanımlanmamış !").
RouteChoice ChooseTransferRoute(const TransferRouteParts& parts);

// The web form of the browser, through its remote-debugging address; errors end in the outcome's
// error and nothing is counted.
class WebPageRoute : public TransferRoute {
public:
    // targetName names the browser window in the status line; empty: "Web".
    WebPageRoute(const TransferRouteParts& parts, WindowHandle browser, QString targetName);
    TransferOutcome send(const GuestRecord& record) override;

private:
    const TransferRouteParts& parts_;
    WindowHandle browser_;
    QString targetName_;
};

// The hotel's front office, through the "Profile Aktar" window.
class FrontOfficeRoute : public TransferRoute {
public:
    explicit FrontOfficeRoute(std::function<void(const GuestRecord&)> openProfileWindow);
    // Not counted here: each profile the window writes counts on its own.
    TransferOutcome send(const GuestRecord& record) override;

private:
    std::function<void(const GuestRecord&)> openProfileWindow_;
};

// A name with its dative suffix after Turkish vowel harmony: "ERIKSSON'a", "AYŞE ÇELİK'e", "AYŞE'ye".
QString DativeOfName(const QString& name);
// The status line of a delivered record: "<ADI> <SOYADI>'a ait kayıt <target> formuna gönderildi." and
// the delivery's report.
QString SentStatus(const GuestRecord& record, const QString& targetName, const QString& report = {});

// The birthplace a route sends for an empty one, when the site wants it: the nationality through its
// replacement section ("EDIT_PASS_UYRUK Aktariminda Degistir"). The record passed is a copy.
void fillBirthplaceFromNationality(GuestRecord& record, const Settings& settings, const AppSettings& values);

// "Aktarılacak kimlik kaydı seçilmemiş." while no record is saved.
TransferOutcome NoRecordToSend();
