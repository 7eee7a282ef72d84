/*
 * Builds the default zone definitions, which are the reference texts, zone line patterns, field
 * ranges and default values for the passport and three identity cards. The small helpers turn a
 * document name into the section and key names used in the definitions file. BuildDefaults fills
 * one vector in file order, MrzDefinitionDefaults builds it once, and CompleteMrzDefinitions
 * passes every default through Settings::ReadSetting for a given definitions file.
 */
#include "reading/mrz_definitions.h"

#include "config/settings.h"

QString MrzFieldSection(const QString& document) {
    // For example "PASAPORT" and a field give the section "PASAPORT Alan Tanimlari".
    return document + QStringLiteral(" Alan Tanimlari");
}

QString MrzFieldKey(const QString& field) {
    return field + QStringLiteral(" SatirNo,Baslangic,Bitis");
}

QString MrzDefaultsSection(const QString& document) {
    return document + QStringLiteral(" DEFAULTS");
}

QString MrzPatternsSection(const QString& document) {
    return document + QStringLiteral(" Patterns");
}

namespace {

void AddReference(std::vector<MrzDefinitionKey>& keys, const QString& document, const char* reference) {
    // All references go into the one shared reference section, keyed by document name, so a kind
    // has exactly one reference text.
    keys.push_back({kMrzReferenceSection, document, QString::fromLatin1(reference)});
}

void AddPatterns(std::vector<MrzDefinitionKey>& keys, const QString& document,
                 std::initializer_list<const char*> lines) {
    // Pattern keys are numbered from 1 in list order: "Line1", "Line2", and "Line3" where a kind
    // has a third line.
    int number = 1;
    for (const char* line : lines) {
        keys.push_back({MrzPatternsSection(document), QStringLiteral("Line%1").arg(number++),
                        QString::fromLatin1(line)});
    }
}

void AddField(std::vector<MrzDefinitionKey>& keys, const QString& document, const QString& field,
              const char* range) {
    // A range is "line,first,last" with both ends counted: "2,1,9" reads the first nine characters
    // of the second zone line.
    keys.push_back({MrzFieldSection(document), MrzFieldKey(field), QString::fromLatin1(range)});
}

void AddDefault(std::vector<MrzDefinitionKey>& keys, const QString& document, const char* key,
                const QString& value) {
    keys.push_back({MrzDefaultsSection(document), QString::fromLatin1(key), value});
}

// These two names are used only here; the passport and Turkish names come from the header.
const QString kGermanCard = QStringLiteral("ALMAN KIMLIK");
const QString kBelgianCard = QStringLiteral("BELCIKA KIMLIK");

// The reference texts that find each kind, and the character classes of its zone lines.
void AddRecognitionKeys(std::vector<MrzDefinitionKey>& keys) {
    const QString& turkish = kTurkishIdCardDocument;
    // The four references go in this order, which is also their order in the reference section.
    AddReference(keys, kPassportDocument, "P<");
    AddReference(keys, kGermanCard, "IDD<<");
    AddReference(keys, kBelgianCard, "IDB<<");
    AddReference(keys, turkish, "I<TUR");

    AddPatterns(
        keys, kPassportDocument,
        {"DEDDDDEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", "FFFFFFFFFBDDDBBBBBBBEBBBBBBBCCGGGGGGGGGGGGCB"});
    AddPatterns(keys, kGermanCard,
                {"DDDAAEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", "BBBBBBBBBBDAABBBBBBBABBBBBBBAAAAAAAB"});
    AddPatterns(keys, kBelgianCard,
                {"DDDDDBBBBBBBBBCCCCCCCCCCCCCCCC", "BBBBBBBDBBBBBBBDDDCCCCCCCCCCCC",
                 "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE"});
    // Document number of letters and digits, its check digit, then the identity number.
    AddPatterns(keys, turkish,
                {"DEDDDFFFFFFFFFBABBBBBBBBBBBAAA", "BBBBBBBEBBBBBBBDDDCCCCCCCCCCCB",
                 "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE"});
}

void AddPassportFields(std::vector<MrzDefinitionKey>& keys) {
    // The passport name runs from character 6 to 44 of the first line, so its range ends at the
    // longest zone line.
    AddField(keys, kPassportDocument, kMrzNameField, "1,6,44");
    AddField(keys, kPassportDocument, kMrzNumberField, "2,1,9");
    AddField(keys, kPassportDocument, kMrzNationalityField, "2,11,13");
    AddField(keys, kPassportDocument, kMrzSexField, "2,21,21");
    AddField(keys, kPassportDocument, kMrzExpiryField, "2,22,27");
    AddField(keys, kPassportDocument, kMrzBirthField, "2,14,19");
    // "BELGE TIPI" sets the document type a reading writes; for the passport it is the passport's
    // own name.
    AddDefault(keys, kPassportDocument, "BELGE TIPI", kPassportDocument);
}

// The two cards carry no nationality where the general field default would look, so their nationality
// range is empty and the nationality of their defaults applies.
void AddGermanAndBelgianFields(std::vector<MrzDefinitionKey>& keys) {
    AddField(keys, kGermanCard, kMrzNameField, "1,6,44");
    AddField(keys, kGermanCard, kMrzNumberField, "2,1,9");
    // "1,1,0" ends before it starts, so no character is read and the "UYRUK" default below
    // supplies the nationality.
    AddField(keys, kGermanCard, kMrzNationalityField, "1,1,0");
    AddField(keys, kGermanCard, kMrzSexField, "2,21,21");
    AddField(keys, kGermanCard, kMrzExpiryField, "2,22,27");
    AddField(keys, kGermanCard, kMrzBirthField, "2,14,19");
    AddDefault(keys, kGermanCard, "UYRUK", QStringLiteral("DEU"));
    AddDefault(keys, kGermanCard, "BELGE TIPI", QStringLiteral("ALMAN KIMLIGI"));

    AddField(keys, kBelgianCard, kMrzNameField, "3,1,40");
    AddField(keys, kBelgianCard, kMrzNumberField, "1,6,14");
    AddField(keys, kBelgianCard, kMrzNationalityField, "1,1,0");
    AddField(keys, kBelgianCard, kMrzSexField, "2,8,8");
    AddField(keys, kBelgianCard, kMrzExpiryField, "2,9,14");
    AddField(keys, kBelgianCard, kMrzBirthField, "2,1,6");
    AddDefault(keys, kBelgianCard, "UYRUK", QStringLiteral("BEL"));
    AddDefault(keys, kBelgianCard, "BELGE TIPI", QStringLiteral("BELCIKA KIMLIGI"));
}

void AddTurkishCardFields(std::vector<MrzDefinitionKey>& keys) {
    const QString& turkish = kTurkishIdCardDocument;
    AddField(keys, turkish, kMrzNameField, "3,1,30");
    AddField(keys, turkish, kMrzNumberField, "1,6,14");
    AddField(keys, turkish, kMrzIdNumberField, "1,17,27");
    AddField(keys, turkish, kMrzNationalityField, "2,16,18");
    AddField(keys, turkish, kMrzSexField, "2,8,8");
    AddField(keys, turkish, kMrzExpiryField, "2,9,14");
    AddField(keys, turkish, kMrzBirthField, "2,1,6");
    AddDefault(keys, turkish, "UYRUK", QStringLiteral("TUR"));
    AddDefault(keys, turkish, "BELGE TIPI", kTurkishIdCardDocument);
}

// In the order a new definitions file is written.
std::vector<MrzDefinitionKey> BuildDefaults() {
    // The recognition keys come first, then the fields of each kind, and the file is written in
    // this same order.
    std::vector<MrzDefinitionKey> keys;
    AddRecognitionKeys(keys);
    AddPassportFields(keys);
    AddGermanAndBelgianFields(keys);
    AddTurkishCardFields(keys);
    return keys;
}

} // namespace

const std::vector<MrzDefinitionKey>& MrzDefinitionDefaults() {
    // The vector is built on first use and shared by every later call.
    static const std::vector<MrzDefinitionKey> keys = BuildDefaults();
    return keys;
}

void CompleteMrzDefinitions(const Settings& settings, const QString& definitionsFile) {
    for (const MrzDefinitionKey& key : MrzDefinitionDefaults()) {
        // The defaults are passed in vector order, one call per key, with the definitions file
        // named by the caller.
        settings.ReadSetting(definitionsFile, key.section, key.key, key.value);
    }
}
