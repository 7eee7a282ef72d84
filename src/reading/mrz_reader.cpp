#include "reading/mrz_reader.h"

#include "config/ini_file.h"
#include "config/settings.h"
#include "core/date_rules.h"
#include "core/edit_names.h"
#include "core/eexception.h"
#include "core/nationality_birthplace.h"
#include "core/prompter.h"
#include "core/reading_form.h"
#include "ocr/zone_decoder.h"
#include "reading/definition_checks.h"
#include "reading/mrz_definitions.h"
#include "reading/visual_zone.h"
#include "reading/zone_documents.h"

#include <algorithm>

namespace {

const QString kNumberEdit = edits::kDocumentNumber;
const QString kBirthEdit = edits::kBirthDate;
const QString kExpiryEdit = edits::kExpiryDate;
const QString kNationalityEdit = edits::kNationality;

QString StripLeadingUnderscores(const QString& text) {
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('_')) {
        ++lead;
    }
    return text.mid(lead);
}

// The operator reads these in the status bar, so they name the fields as people call them.
QString CheckedFieldName(const QString& edit) {
    if (edit == kNumberEdit) {
        return QStringLiteral("Belge No");
    }
    if (edit == kBirthEdit) {
        return QStringLiteral("Doğum Tarihi");
    }
    if (edit == edits::kPersonalNumber) {
        return QStringLiteral("Kişisel No");
    }
    return QStringLiteral("Son Geçerlilik");
}

} // namespace

MrzReader::MrzReader(ReadingForm& form, const Settings& settings, QString definitionsFile,
                     PlaceImageForSideFn placeImageForSide, Prompter& prompter)
    : form_(form), settings_(settings), definitionsFile_(std::move(definitionsFile)),
      placeImageForSide_(std::move(placeImageForSide)), prompter_(prompter), checkMarks_(form) {}

void MrzReader::placeImage() {
    if (placeImageForSide_) {
        placeImageForSide_();
    }
}

QString MrzReader::dateText(const QString& yymmdd, MrzDateKind kind) const {
    return MrzDateToText(yymmdd, kind, dateSeparator_, today_());
}

void MrzReader::writeName(const QString& nameField) {
    const MrzName name = SplitMrzName(nameField);
    form_.setText(edits::kGivenNames, name.givenNames);
    form_.setText(edits::kSurname, name.surname);
}

void MrzReader::applyBirthplaceRule() {
    if (!nationalityIntoBirthplace_) {
        return;
    }
    form_.setText(edits::kBirthPlace,
                  BirthplaceForNationality(form_.text(kNationalityEdit), [this](const QString& nationality,
                                                                                const QString& fallback) {
                      return settings_.ReadSetting(kMainSettings, kNationalityReplacementSection, nationality,
                                                   fallback);
                  }));
}

void MrzReader::reportChecks(const std::vector<FieldCheck>& checks, const Words& words, bool mendLookAlikes) {
    QStringList failed;
    QStringList marked;
    QStringList names;
    QStringList notes;
    for (const FieldCheck& check : checks) {
        const MrzCheck result = CheckMrzField(check.line, check.first, check.last, check.documentNumber);
        if (result == MrzCheck::NotChecked) {
            continue;
        }
        const QString zoneValue = MrzRange(check.line, check.first, check.last);
        const QChar checkDigit = check.line[check.last];
        const bool date = check.edit == kBirthEdit || check.edit == kExpiryEdit;
        const std::optional<QString> printed = PrintedValuePassing(words, zoneValue, checkDigit, date);
        const QString mended = result == MrzCheck::Fails && !printed && mendLookAlikes
                                   ? MendCheckedField(MrzRange(check.line, check.first, check.last + 1), date,
                                                      check.documentNumber)
                                   : QString();
        if (!mended.isEmpty()) {
            // One or two look-alikes read for the printed symbols; the check digit tells which.
            const QString value = mended.chopped(1);
            form_.setText(check.edit, date ? dateText(value, check.edit == kBirthEdit ? MrzDateKind::Birth
                                                                                      : MrzDateKind::Expiry)
                                           : QString(value).remove(QLatin1Char('<')));
        } else if (result == MrzCheck::Fails && printed) {
            // The printed field passes the zone's check digit where the zone's own reading does not.
            form_.setText(check.edit, date
                                          ? dateText(*printed, check.edit == kBirthEdit ? MrzDateKind::Birth
                                                                                        : MrzDateKind::Expiry)
                                          : QString(*printed).remove(QLatin1Char('<')));
        } else if (result == MrzCheck::Fails) {
            failed << check.edit;
            names << CheckedFieldName(check.edit);
        } else if (printed && *printed != zoneValue && !date) {
            // Both pass and they differ. Dates are left out: an issue date printed beside the expiry
            // date may pass the same check digit.
            marked << check.edit;
            notes << CheckedFieldName(check.edit) + QStringLiteral(" sayfada farklı basılmış");
        }
        if (check.edit == kExpiryEdit && (result == MrzCheck::Holds || printed || !mended.isEmpty())) {
            const QString yymmdd = !mended.isEmpty()           ? mended.chopped(1)
                                   : result == MrzCheck::Fails ? *printed
                                                               : zoneValue;
            const QDate expiry =
                ParseShortDate(MrzDateToText(yymmdd, MrzDateKind::Expiry, QStringLiteral("."), today_()))
                    .date();
            if (expiry.isValid() && expiry < today_()) {
                marked << check.edit;
                notes << QStringLiteral("Belgenin süresi dolmuş");
            }
        }
    }
    checkMarks_.setFailed(failed + marked);
    failedChecks_ = failed;
    checkNote_.clear();
    if (!failed.isEmpty()) {
        notes.prepend(QStringLiteral("Kontrol hanesi tutmayan alanlar: ") + names.join(QStringLiteral(", ")));
    }
    checkNote_ = notes.join(QStringLiteral("; "));
    if (!checkNote_.isEmpty()) {
        prompter_.ShowStatus(checkNote_);
    }
}

void MrzReader::ForgetChecks() {
    checkMarks_.setFailed({});
    failedChecks_.clear();
    checkNote_.clear();
}

bool MrzReader::ReadPassport(const Words& words, QString& documentName) {
    const auto found = std::find_if(words.begin(), words.end(), [](const Word& word) {
        return word.text.contains(QStringLiteral("<<<<<"));
    });
    if (found == words.end() || !found->text.startsWith(QLatin1Char('P'))) {
        return false;
    }
    QString line1 = found->text;
    QString line2 = std::next(found) != words.end() ? std::next(found)->text : QString();

    documentName = kPassportDocument;
    placeImage();
    line1.remove(QLatin1Char(' '));
    line2.remove(QLatin1Char(' '));
    passportLines_ = {line1, line2};

    QString name = MrzRange(line1, 6, 49);
    if (name.startsWith(QStringLiteral("P<"))) {
        name = name.mid(5);
    }
    writeName(name);
    form_.setText(kNumberEdit, CutMrzField(line2, 1, 9));
    QString nationality = CutMrzField(line2, 11, 13);
    if (nationality.isEmpty()) {
        nationality = CutMrzField(line1, 3, 5); // the issuing state
    }
    form_.setText(kNationalityEdit, nationality);
    form_.setText(kBirthEdit, dateText(CutMrzField(line2, 14, 19), MrzDateKind::Birth));
    form_.setText(kExpiryEdit, dateText(CutMrzField(line2, 22, 27), MrzDateKind::Expiry));

    // A sex letter one place off its column is common in recognised zones.
    QString sex;
    if (line2.size() > 21) {
        for (const int position : {21, 20, 22}) {
            const QChar c = line2[position - 1];
            if (c == QLatin1Char('M') || c == QLatin1Char('F')) {
                sex = c;
                break;
            }
        }
    }
    form_.setText(edits::kSex, sex);
    form_.setText(edits::kPersonalNumber, CutMrzField(line2, 29, 42));
    form_.setText(edits::kDocumentType, kPassportDocument);
    applyBirthplaceRule();
    reportChecks({{kNumberEdit, line2, 1, 9, true},
                  {kBirthEdit, line2, 14, 19, false},
                  {kExpiryEdit, line2, 22, 27, false},
                  {edits::kPersonalNumber, line2, 29, 42, false}},
                 words);
    return true;
}

bool MrzReader::definitionNames(const QString& firstLine) const {
    QString error;
    const auto definitions = IniFile::load(settings_.resolve(definitionsFile_), &error);
    if (!definitions) {
        return false;
    }
    // A short reference such as "P<" is a document code: it may stand inside any name.
    for (const auto& [name, reference] : definitions->entries(kMrzReferenceSection)) {
        if (!reference.isEmpty() &&
            (firstLine.startsWith(reference) || (reference.size() >= 3 && firstLine.contains(reference)))) {
            return true;
        }
    }
    return false;
}

bool MrzReader::ReadZoneDocument(const Words& words, QString& documentName) {
    const QStringList zone = FindZone(words);
    if (zone.isEmpty() || definitionNames(zone[0])) {
        return false;
    }
    const ZoneFieldPositions p = FieldPositionsOf(ZoneFormatOf(zone));
    const auto cut = [&zone](const ZonePosition& at) {
        return at.line < 1 ? QString() : CutMrzField(zone[at.line - 1], at.first, at.last);
    };
    const auto line = [&zone](const ZonePosition& at) { return zone[at.line - 1]; };
    documentName = DocumentTypeText(zone);
    placeImage();
    zoneDocumentLines_ = zone;

    QString nameField = MrzRange(line(p.name), p.name.first, p.name.last);
    if (p.givenNames.line > 0) {
        // Surname and given names in fields of their own, the given names parted by "<<".
        while (nameField.endsWith(QLatin1Char('<'))) {
            nameField.chop(1);
        }
        nameField +=
            QStringLiteral("<<") + MrzRange(line(p.givenNames), p.givenNames.first, p.givenNames.last)
                                       .replace(QStringLiteral("<<"), QStringLiteral("<"));
    }
    writeName(nameField);
    // A number longer than nine places goes on in the optional data, up to its check digit.
    QString number = cut(p.number);
    QString personalNumber = cut(p.personalNumber);
    const QString numberLine = line(p.number);
    if (numberLine.size() > p.number.last && numberLine[p.number.last] == QLatin1Char('<') &&
        ZoneFormatOf(zone) == ZoneFormat::Td1) {
        const QString rest = MrzRange(numberLine, p.number.last + 2, 30).section(QLatin1Char('<'), 0, 0);
        number += rest.left(rest.size() - 1);
        personalNumber.clear();
    }
    form_.setText(kNumberEdit, number);
    QString nationality = cut(p.nationality);
    if (nationality.isEmpty()) {
        nationality = cut(p.issuer);
    }
    form_.setText(kNationalityEdit, nationality);
    form_.setText(kBirthEdit, dateText(cut(p.birth), MrzDateKind::Birth));
    form_.setText(kExpiryEdit, p.expiry.line < 1 ? QString() : dateText(cut(p.expiry), MrzDateKind::Expiry));
    const QString sex = cut(p.sex);
    form_.setText(edits::kSex,
                  sex == QLatin1String("M") || sex == QLatin1String("F") || sex == QLatin1String("X")
                      ? sex
                      : QString());
    form_.setText(edits::kPersonalNumber, personalNumber);
    form_.setText(edits::kDocumentType, documentName);
    applyBirthplaceRule();
    std::vector<FieldCheck> checks{{kNumberEdit, line(p.number), p.number.first, p.number.last, true},
                                   {kBirthEdit, line(p.birth), p.birth.first, p.birth.last, false}};
    if (p.expiry.line > 0) {
        checks.push_back({kExpiryEdit, line(p.expiry), p.expiry.first, p.expiry.last, false});
    }
    if (ZoneFormatOf(zone) == ZoneFormat::Td3) {
        checks.push_back({edits::kPersonalNumber, line(p.personalNumber), p.personalNumber.first,
                          p.personalNumber.last, false});
    }
    reportChecks(checks, words);
    return true;
}

QString MrzReader::fieldRangeValue(const QString& documentName, const QString& field) const {
    return settings_.ReadSetting(definitionsFile_, MrzFieldSection(documentName), MrzFieldKey(field),
                                 kMrzFieldRangeDefault);
}

QString MrzReader::zoneLine(int number) const {
    // Lines outside the four of the zone give nothing.
    if (number < 1 || number > static_cast<int>(mrzLines_.size())) {
        return {};
    }
    return mrzLines_[static_cast<std::size_t>(number - 1)];
}

QString MrzReader::ReadMrzField(const QString& documentName, const QString& field) const {
    const QString written = fieldRangeValue(documentName, field);
    if (!ZoneFieldRangeProblem(written).isEmpty()) {
        return {}; // named by ReadMrzDocument
    }
    const MrzFieldRange range = ParseMrzFieldRange(written);
    QString text = MrzRange(zoneLine(range.line), range.first, range.last);
    if (field == kMrzNameField && text.startsWith(QStringLiteral("P<"))) {
        text = text.mid(5);
    }
    if (field != kMrzNameField && field != kMrzBirthField) {
        text.remove(QLatin1Char('<'));
    }
    return StripLeadingUnderscores(text);
}

bool MrzReader::ReadMrzDocument(const Words& words, const QString& pageText, const QString& documentName,
                                const QString& referenceText) {
    if (documentName.isEmpty()) {
        RaiseError(QStringLiteral("Kimlik Adı Belirlenmemiş !"));
    }
    prompter_.ShowStatus(documentName + QStringLiteral(" Göre Yerleştiriliyor..."));
    placeImage();
    if (!pageText.contains(QStringLiteral("<<<"))) {
        ForgetChecks();
        return false;
    }

    mrzLines_ = {};
    bool stop = false;
    for (std::size_t i = 0; i < words.size() && !stop; ++i) {
        if (!words[i].text.contains(referenceText)) {
            continue;
        }
        mrzLines_[0] = words[i].text;
        for (std::size_t k = 1; k < mrzLines_.size(); ++k) {
            if (i + k >= words.size() || !words[i + k].text.contains(QLatin1Char('<'))) {
                stop = true;
                break;
            }
            mrzLines_[k] = words[i + k].text;
        }
    }

    writeName(ReadMrzField(documentName, kMrzNameField));
    form_.setText(kNumberEdit, ReadMrzField(documentName, kMrzNumberField));
    form_.setText(kNationalityEdit, ReadMrzField(documentName, kMrzNationalityField));
    form_.setText(kBirthEdit, dateText(ReadMrzField(documentName, kMrzBirthField), MrzDateKind::Birth));
    form_.setText(edits::kSex, ReadMrzField(documentName, kMrzSexField));
    form_.setText(kExpiryEdit, dateText(ReadMrzField(documentName, kMrzExpiryField), MrzDateKind::Expiry));
    // Read only where a definition places it: the general field default would put a piece of some
    // other line into the identity number of every document.
    QString error;
    const auto definitions = IniFile::load(settings_.resolve(definitionsFile_), &error);
    if (definitions && definitions->value(MrzFieldSection(documentName), MrzFieldKey(kMrzIdNumberField))) {
        form_.setText(edits::kIdNumber, ReadMrzField(documentName, kMrzIdNumberField));
    }

    const QString defaults = MrzDefaultsSection(documentName);
    form_.setText(
        edits::kDocumentType,
        settings_.ReadSetting(definitionsFile_, defaults, QStringLiteral("BELGE TIPI"), kPassportDocument));
    if (form_.text(kNationalityEdit).isEmpty()) {
        form_.setText(kNationalityEdit,
                      settings_.ReadSetting(definitionsFile_, defaults, QStringLiteral("UYRUK"), QString()));
    }
    applyBirthplaceRule();

    std::vector<FieldCheck> checks;
    const std::pair<QString, QString> checked[] = {
        {kNumberEdit, kMrzNumberField}, {kBirthEdit, kMrzBirthField}, {kExpiryEdit, kMrzExpiryField}};
    for (const auto& [edit, field] : checked) {
        const MrzFieldRange range = ParseMrzFieldRange(fieldRangeValue(documentName, field));
        checks.push_back({edit, zoneLine(range.line), range.first, range.last, edit == kNumberEdit});
    }
    // A site's ranges need not end before a check digit: its fields are not mended.
    reportChecks(checks, words, false);
    // A field whose range could never be right is left empty; the status line says which and where.
    QStringList problems;
    const auto ini = IniFile::load(settings_.resolve(definitionsFile_), &error);
    for (const QString& field : {kMrzNameField, kMrzNumberField, kMrzNationalityField, kMrzBirthField,
                                 kMrzSexField, kMrzExpiryField, kMrzIdNumberField}) {
        const QString section = MrzFieldSection(documentName);
        const QString key = MrzFieldKey(field);
        const QString problem =
            ini ? ZoneFieldRangeProblem(ini->value(section, key).value_or(kMrzFieldRangeDefault)) : QString();
        if (!problem.isEmpty()) {
            problems << DefinitionProblemText(settings_.resolve(definitionsFile_), ini->lineOf(section, key),
                                              key + u' ' + problem);
        }
    }
    if (!problems.isEmpty()) {
        checkNote_ +=
            (checkNote_.isEmpty() ? QString() : QStringLiteral("; ")) + problems.join(QStringLiteral("; "));
        prompter_.ShowStatus(checkNote_);
    }
    return true;
}
