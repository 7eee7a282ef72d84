#pragma once

#include <QString>
#include <vector>

class Settings;

// The definitions file of documents with a machine-readable zone: for each document kind a reference
// text, where its fields lie in the zone and its default values.
inline const QString kMrzDefinitionsFileName = QStringLiteral("BarkodluKimlikTanim.cfg");
inline const QString kMrzReferenceSection = QStringLiteral("Kimlik Ref Alanlari");

// The built-in passport kind; also the document type a definition without one gets.
inline const QString kPassportDocument = QStringLiteral("PASAPORT");
inline const QString kTurkishIdCardDocument = QStringLiteral("TC KIMLIK KARTI");

// Field names a definition may place.
inline const QString kMrzNameField = QStringLiteral("SOYADAD");
inline const QString kMrzNumberField = QStringLiteral("NO");
inline const QString kMrzNationalityField = QStringLiteral("UYRUK");
inline const QString kMrzSexField = QStringLiteral("CINSIYET");
inline const QString kMrzExpiryField = QStringLiteral("SONGECERLILIK");
inline const QString kMrzBirthField = QStringLiteral("DOGUMTARIHI");
inline const QString kMrzIdNumberField = QStringLiteral("TCNO");

// A field a definition does not place is read from here (and this is written for it).
inline const QString kMrzFieldRangeDefault = QStringLiteral("1,10,20");

QString MrzFieldSection(const QString& document);
QString MrzFieldKey(const QString& field);
QString MrzDefaultsSection(const QString& document);
QString MrzPatternsSection(const QString& document);

struct MrzDefinitionKey {
    QString section;
    QString key;
    QString value;
};

// Every key the file starts with, in the order it is completed.
const std::vector<MrzDefinitionKey>& MrzDefinitionDefaults();

// Writes each default key that the file lacks and leaves the others as the site edited them; creates
// the file when missing. The data module calls it at start-up with the file's full path.
void CompleteMrzDefinitions(const Settings& settings, const QString& definitionsFile);
