#pragma once

#include <QLatin1StringView>

// Object names of the ribbon commands; tests and the window find the actions by them.
namespace commands {

inline constexpr QLatin1StringView kScan{"SBTara"};      // scan a document (F2)
inline constexpr QLatin1StringView kSave{"SBKaydet"};    // save the form (Ctrl+F2)
inline constexpr QLatin1StringView kTransfer{"LBAktar"}; // hand the record to the target (F3)
inline constexpr QLatin1StringView kPrint{"SBAra"};      // print the registration card (F4)
inline constexpr QLatin1StringView kClear{"LBTemizle"};  // clear the form (F5)
inline constexpr QLatin1StringView kFromFile{
    "BBDosyadanSec"}; // toggle: take pictures from a file instead of the scanner
inline constexpr QLatin1StringView kSaveOnly{
    "bbSadeceKaydet"}; // toggle: store the picture without reading it
inline constexpr QLatin1StringView kAutoIdentify{
    "bbototani"};                                          // toggle: decide the document type without asking
inline constexpr QLatin1StringView kReread{"SBSadeceOCR"}; // read the shown picture again (F6)
inline constexpr QLatin1StringView kFitToScreen{"SBZoom"}; // fit the side picture to its view
inline constexpr QLatin1StringView kRotate{"SBRotate"};    // turn the side picture
inline constexpr QLatin1StringView kCrop{"sbCrop"};        // crop the side picture
inline constexpr QLatin1StringView kOnlyToTransfer{
    "bbSadeceAktarilacaklar"}; // filter: only records not yet transferred
inline constexpr QLatin1StringView kColourToTransfer{
    "bbAktarRenkli"};                                            // filter: colour records not yet transferred
inline constexpr QLatin1StringView kShowDeleted{"bbSilinenler"}; // filter: show deleted records
inline constexpr QLatin1StringView kClose{"LBKapat"};            // close the program (F11)
inline constexpr QLatin1StringView kSettings{"SBAyar"};          // general settings
inline constexpr QLatin1StringView kCardDesign{"SBYazdirDesign"}; // design the registration card
inline constexpr QLatin1StringView kFrontOfficeConnection{
    "sbOtelBaglanti"}; // front-office database connection
inline constexpr QLatin1StringView kTargetForm{
    "sbGonderilecekForm"};                                          // define the target form of the transfer
inline constexpr QLatin1StringView kAuditTrail{"sbIslemKayitlari"}; // the audit trail of the records
inline constexpr QLatin1StringView kQuickMode{"cbHizli"};           // toggle: quick mode
inline constexpr QLatin1StringView kTeachMode{"bbTanit"};           // toggle: teach mode
inline constexpr QLatin1StringView kManual{"bbKlavuz"};             // user's manual
inline constexpr QLatin1StringView kTrainingFilm{"bbEgitimFilmi"};  // training film
inline constexpr QLatin1StringView kLatestUpdates{"bbSonGuncelleme"}; // latest updates
inline constexpr QLatin1StringView kSupportPhones{"bbDestek"};        // support telephone numbers
inline constexpr QLatin1StringView kOnlineSupport{"bbOnline"};        // online support
inline constexpr QLatin1StringView kFeedback{"bbEmail"};              // send feedback by e-mail

} // namespace commands
