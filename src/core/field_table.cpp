#include "core/field_table.h"

namespace {

FieldInfo edit(const char* name, const char* caption, FieldPage page, bool visible = true,
               bool readOnly = false) {
    return {QString::fromUtf8(name), QString::fromUtf8(caption), page, visible, readOnly};
}

} // namespace

const std::vector<FieldInfo>& LabelledEdits() {
    using enum FieldPage;
    static const std::vector<FieldInfo> table = {
        edit("EDIT_BELGETIPI", "Türü", Front),
        edit("EDIT_KIMLIKID", ".", Front, true, true),
        edit("EDIT_PASS_NO", "Pass No/Tarih ", Front),
        edit("EDIT_PASS_EXPIRE", ".", Front),
        edit("EDIT_TCNO", "TC Kimlik No", Front),
        edit("EDIT_SOYADI", "Soyadı", Front),
        edit("EDIT_ADI", "Adı", Front),
        edit("EDIT_DOGUMTARIHI", "Doğum Tarihi", Front),
        edit("EDIT_PASS_CINSIYET", "Cinsiyet", Front),
        edit("EDIT_PASS_UYRUK", "Uyruk", Front),
        edit("EDIT_SERINO", " Nüfus Seri No", Front),
        edit("EDIT_DOGUMYERI", "Doğum Yeri", Front),
        edit("EDIT_BABAADI", "Baba Adı", Front),
        edit("EDIT_ANAADI", "Ana Adı", Front),
        edit("ERef", "Ref Alanı", Front, false),
        edit("EDIT_SERI", "Nüfus Seri", Front, false),
        edit("EDIT_PASS_LINE1", ".", Front, false),
        edit("EDIT_PASS_LINE2", ".", Front, false),
        edit("EDIT_PASS_LINE3", ".", Front, false),
        edit("EDIT_ONYUZ", "", Front, true, true),
        edit("EDIT_NKO_IL", "İl", Back),
        edit("EDIT_NKO_ILCE", "İlçe", Back),
        edit("EDIT_NKO_MAHALLEKOY", "Mah", Back),
        edit("EDIT_NKO_CILTNO", "Cilt No", Back),
        edit("EDIT_NKO_AILESIRANO", "Aile Sıra No", Back),
        edit("EDIT_NKO_SIRANO", "Sıra", Back),
        edit("EDIT_MEDENIHALI", "M. Hali", Back),
        edit("EDIT_KANGRUBU", "Kan", Back),
        edit("EDIT_CITARIHI", "Geliş - Ayrılış", Back),
        edit("EDIT_COUTTARIHI", "- ", Back),
        edit("Edit_ODANO", "Oda No", Back),
        edit("EDIT_TELEFON", "Tel", Back),
        edit("EDIT_EMAIL", "EMail", Back),
        edit("EDIT_ADRES", "Adres", Back),
        edit("EDIT_PASS_IDNO", "Pasaport IDNo", Back),
        edit("EDIT_C_VERILISTARIHI", "Ver Tarih", Back, false),
        edit("EDIT_ARKAYUZ", "", Back, false, true),
        edit("EDIT_NULL", "", Debug, false),
    };
    return table;
}

const QStringList& EditCreationOrder() {
    static const QStringList order = {
        QStringLiteral("EDIT_TCNO"),
        QStringLiteral("EDIT_PASS_UYRUK"),
        QStringLiteral("EDIT_PASS_CINSIYET"),
        QStringLiteral("EDIT_DOGUMTARIHI"),
        QStringLiteral("EDIT_SOYADI"),
        QStringLiteral("EDIT_ADI"),
        QStringLiteral("EDIT_PASS_NO"),
        QStringLiteral("EDIT_SERI"),
        QStringLiteral("EDIT_SERINO"),
        QStringLiteral("EDIT_BABAADI"),
        QStringLiteral("EDIT_ANAADI"),
        QStringLiteral("EDIT_DOGUMYERI"),
        QStringLiteral("EDIT_BELGETIPI"),
        QStringLiteral("EDIT_KIMLIKID"),
        QStringLiteral("EDIT_PASS_EXPIRE"),
        QStringLiteral("ERef"),
        QStringLiteral("EDIT_PASS_LINE1"),
        QStringLiteral("EDIT_PASS_LINE2"),
        QStringLiteral("EDIT_PASS_LINE3"),
        QStringLiteral("EDIT_ONYUZ"),
        QStringLiteral("EDIT_NKO_CILTNO"),
        QStringLiteral("EDIT_NKO_IL"),
        QStringLiteral("EDIT_NKO_ILCE"),
        QStringLiteral("EDIT_NKO_MAHALLEKOY"),
        QStringLiteral("EDIT_NKO_AILESIRANO"),
        QStringLiteral("EDIT_NKO_SIRANO"),
        QStringLiteral("EDIT_C_VERILISTARIHI"),
        QStringLiteral("EDIT_MEDENIHALI"),
        QStringLiteral("EDIT_KANGRUBU"),
        QStringLiteral("Edit_ODANO"),
        QStringLiteral("EDIT_TELEFON"),
        QStringLiteral("EDIT_EMAIL"),
        QStringLiteral("EDIT_CITARIHI"),
        QStringLiteral("EDIT_COUTTARIHI"),
        QStringLiteral("EDIT_ADRES"),
        QStringLiteral("EDIT_PASS_IDNO"),
        QStringLiteral("EDIT_ARKAYUZ"),
        QStringLiteral("EDIT_NULL"),
    };
    return order;
}

const FieldInfo* FindLabelledEdit(const QString& name) {
    for (const FieldInfo& info : LabelledEdits()) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}
