#include "reading/mrz_definitions.h"

#include "config/settings.h"

QString MrzFieldSection(const QString& document) {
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
    keys.push_back({kMrzReferenceSection, document, QString::fromLatin1(reference)});
}

void AddPatterns(std::vector<MrzDefinitionKey>& keys, const QString& document,
                 std::initializer_list<const char*> lines) {
    int number = 1;
    for (const char* line : lines) {
        keys.push_back({MrzPatternsSection(document), QStringLiteral("Line%1").arg(number++),
                        QString::fromLatin1(line)});
    }
}

void AddField(std::vector<MrzDefinitionKey>& keys, const QString& document, const QString& field,
              const char* range) {
    keys.push_back({MrzFieldSection(document), MrzFieldKey(field), QString::fromLatin1(range)});
}

void AddDefault(std::vector<MrzDefinitionKey>& keys, const QString& document, const char* key,
                const QString& value) {
    keys.push_back({MrzDefaultsSection(document), QString::fromLatin1(key), value});
}

std::vector<MrzDefinitionKey> BuildDefaults() {
    const QString german = QStringLiteral("ALMAN KIMLIK");
    const QString belgian = QStringLiteral("BELCIKA KIMLIK");
    const QString turkish = kTurkishIdCardDocument;
    std::vector<MrzDefinitionKey> keys;

    AddReference(keys, kPassportDocument, "P<");
    AddReference(keys, german, "IDD<<");
    AddReference(keys, belgian, "IDB<<");
    AddReference(keys, turkish, "I<TUR");

    AddPatterns(
        keys, kPassportDocument,
        {"DEDDDDEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", "FFFFFFFFFBDDDBBBBBBBEBBBBBBBCCGGGGGGGGGGGGCB"});
    AddPatterns(keys, german,
                {"DDDAAEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE", "BBBBBBBBBBDAABBBBBBBABBBBBBBAAAAAAAB"});
    AddPatterns(keys, belgian,
                {"DDDDDBBBBBBBBBCCCCCCCCCCCCCCCC", "BBBBBBBDBBBBBBBDDDCCCCCCCCCCCC",
                 "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE"});
    // Document number of letters and digits, its check digit, then the identity number.
    AddPatterns(keys, turkish,
                {"DEDDDFFFFFFFFFBABBBBBBBBBBBAAA", "BBBBBBBEBBBBBBBDDDCCCCCCCCCCCB",
                 "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE"});

    AddField(keys, kPassportDocument, kMrzNameField, "1,6,44");
    AddField(keys, kPassportDocument, kMrzNumberField, "2,1,9");
    AddField(keys, kPassportDocument, kMrzNationalityField, "2,11,13");
    AddField(keys, kPassportDocument, kMrzSexField, "2,21,21");
    AddField(keys, kPassportDocument, kMrzExpiryField, "2,22,27");
    AddField(keys, kPassportDocument, kMrzBirthField, "2,14,19");
    AddDefault(keys, kPassportDocument, "BELGE TIPI", kPassportDocument);

    // The two cards carry no nationality where the general field default would look, so their
    // nationality range is empty and the nationality of their defaults applies.
    AddField(keys, german, kMrzNameField, "1,6,44");
    AddField(keys, german, kMrzNumberField, "2,1,9");
    AddField(keys, german, kMrzNationalityField, "1,1,0");
    AddField(keys, german, kMrzSexField, "2,21,21");
    AddField(keys, german, kMrzExpiryField, "2,22,27");
    AddField(keys, german, kMrzBirthField, "2,14,19");
    AddDefault(keys, german, "UYRUK", QStringLiteral("DEU"));
    AddDefault(keys, german, "BELGE TIPI", QStringLiteral("ALMAN KIMLIGI"));

    AddField(keys, belgian, kMrzNameField, "3,1,40");
    AddField(keys, belgian, kMrzNumberField, "1,6,14");
    AddField(keys, belgian, kMrzNationalityField, "1,1,0");
    AddField(keys, belgian, kMrzSexField, "2,8,8");
    AddField(keys, belgian, kMrzExpiryField, "2,9,14");
    AddField(keys, belgian, kMrzBirthField, "2,1,6");
    AddDefault(keys, belgian, "UYRUK", QStringLiteral("BEL"));
    AddDefault(keys, belgian, "BELGE TIPI", QStringLiteral("BELCIKA KIMLIGI"));

    AddField(keys, turkish, kMrzNameField, "3,1,30");
    AddField(keys, turkish, kMrzNumberField, "1,6,14");
    AddField(keys, turkish, kMrzIdNumberField, "1,17,27");
    AddField(keys, turkish, kMrzNationalityField, "2,16,18");
    AddField(keys, turkish, kMrzSexField, "2,8,8");
    AddField(keys, turkish, kMrzExpiryField, "2,9,14");
    AddField(keys, turkish, kMrzBirthField, "2,1,6");
    AddDefault(keys, turkish, "UYRUK", QStringLiteral("TUR"));
    AddDefault(keys, turkish, "BELGE TIPI", kTurkishIdCardDocument);
    return keys;
}

} // namespace

const std::vector<MrzDefinitionKey>& MrzDefinitionDefaults() {
    static const std::vector<MrzDefinitionKey> keys = BuildDefaults();
    return keys;
}

void CompleteMrzDefinitions(const Settings& settings, const QString& definitionsFile) {
    for (const MrzDefinitionKey& key : MrzDefinitionDefaults()) {
        settings.ReadSetting(definitionsFile, key.section, key.key, key.value);
    }
}
