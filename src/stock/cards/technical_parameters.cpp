// The company's own technical fields of its stock cards: their definitions, and the table that holds their values.
#include "stock/cards/technical_parameters.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

const ChoiceItems columnTypes{{"NVARCHAR", "Metin"},
                              {"FLOAT", "Sayı"},
                              {"BIT", "Evet/Hayır"},
                              {"SMALLDATETIME", "Tarih"},
                              {"INTEGER", "Tam Sayı"}};

void dropIfThere(const QString& table) {
    if (DBObjectExists(table))
        db().execute("DROP TABLE [" + checkedName(table) + "]");
}

class TfrmStockTekParamAlan final : public TfrmupDBForm {
public:
    QString dosyaadi, dosyakey = "STOCKID";
    TupMemoryData& tmpAlanlar = add<TupMemoryData>("tmpAlanlar")
                                    .with({{"tabloadi", ftWideString, 30, "Tablo Adı"},
                                           {"alanadi", ftWideString, 50, "Alan Adı"},
                                           {"tip", ftWideString, 30, "Alan Tipi"},
                                           {"uzunluk", ftInteger, 0, "Uzunluk"},
                                           {"etiket", ftWideString, 50, "Etiket"},
                                           {"eskialanadi", ftWideString, 50, "Eski Alan Adı"},
                                           {"eskitip", ftWideString, 30, "Eski Tip"},
                                           {"eskiuzunluk", ftInteger, 0, "Eski Uzunluk"}});

private:
    void define() override {
        Caption = "Stok Teknik Parametre Alanları";
        for (const char* old : {"tabloadi", "eskialanadi", "eskitip", "eskiuzunluk"})
            tmpAlanlar[old].ReadOnly = true;
        tmpAlanlar.BeforePost += [this](DataSet&) { checkDefinition(); };
        tmpAlanlar["alanadi"].OnValidate += [](Field& name) {
            static const QRegularExpression plain("^[a-zA-Z0-9_]*$");
            if (!plain.match(name.AsString()).hasMatch())
                MessageAbort("Alan adı yalnız harf, rakam ve _ içerebilir.");
        };
        tmpAlanlar["alanadi"].OnChange += [](Field& name) {
            if (name.AsString() != name.AsString().toUpper())
                name = name.AsString().toUpper();
        };
        layout({
            Toolbar{Button{"btnYeni", "Yeni Kayıt", [this] { tmpAlanlar.Append(); }}.icon("new"),
                    Button{"btnSil", "Kayıt Sil", [this] { removeDefinition(); }}.icon("delete"),
                    Button{"btnKaydet", "Kaydet", [this] { rebuild(); }}.icon("save"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Grid{tmpAlanlar,
                 {Column{"alanadi"}.width(24), Column{"tip"}.choice(columnTypes).width(14), Column{"uzunluk"}.width(8),
                  Column{"etiket"}.width(24), Column{"eskialanadi"}.width(18), Column{"eskitip"}.width(12),
                  Column{"eskiuzunluk"}.width(8)}}
                .named("grdAlanlar"),
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        dosyaadi = TechnicalParametersTable;
        TablesAutoEdit(true);
        load();
    }

    void load() {
        tmpAlanlar.Close();
        tmpAlanlar.Open();
        for (const TechnicalField& field : technicalFields())
            tmpAlanlar.append({{"tabloadi", dosyaadi},
                               {"alanadi", field.name},
                               {"tip", field.type},
                               {"uzunluk", field.length},
                               {"etiket", field.caption},
                               {"eskialanadi", field.name},
                               {"eskitip", field.type},
                               {"eskiuzunluk", field.length}});
        tmpAlanlar.First();
    }

    void checkDefinition() {
        if (tmpAlanlar["alanadi"].AsString().trimmed().isEmpty())
            MessageAbort("Alan Adını Boş Geçemezsiniz.");
        if (tmpAlanlar["tip"].AsString().trimmed().isEmpty())
            MessageAbort("Alan Tipini Boş Geçemezsiniz.");
        if (tmpAlanlar["uzunluk"].IsNull())
            MessageAbort("Alan Uzunluğunu Boş Geçemezsiniz.");
        tmpAlanlar["tabloadi"] = dosyaadi;
    }

    void removeDefinition() {
        if (tmpAlanlar.IsEmpty() || !MsgSor("Kaydı Silmek İstediğinize Eminmisiniz?"))
            return;
        tmpAlanlar.Delete();
    }

    /// The table is made again from the definitions; the values of every column that stays, under its old name or
    /// its new one, come along. All of it is one transaction: a failure leaves the table and its definitions alone.
    void rebuild() {
        tmpAlanlar.CheckBrowseMode();
        const QString table = dosyaadi.toUpper();
        const QString old = "TMPOLD" + table, fresh = "TMPNEW" + table, key = checkedName(dosyakey);
        QStringList oldColumns, newColumns, columns;
        for (int row = 0; row < tmpAlanlar.rowCount(); ++row) {
            const auto at = [&](const char* name) { return tmpAlanlar.valueAt(row, tmpAlanlar[name]).toString(); };
            const QString name = checkedName(at("alanadi").toUpper());
            const QString type = at("tip").toUpper();
            if (std::ranges::none_of(columnTypes,
                                     [&](const ChoiceItem& item) { return item.value.toString() == type; }))
                MessageAbort("Alan Tipini Boş Geçemezsiniz.");
            QString column = "\t[" + name + "] [" + type + "]";
            if (type == "VARCHAR" || type == "NVARCHAR")
                column += "(" + QString::number(std::max(at("uzunluk").toInt(), 1)) + ")";
            columns << column + " NULL";
            if (const QString before = at("eskialanadi"); !before.isEmpty()) {
                oldColumns << "[" + checkedName(before) + "]";
                newColumns << "[" + name + "]";
            }
        }
        if (!oldColumns.isEmpty()) {
            oldColumns.prepend(key);
            newColumns.prepend(key);
        }
        try {
            inTransaction([&] {
                dropIfThere(old);
                dropIfThere(fresh);
                if (DBObjectExists(table))
                    db().execute("SELECT * INTO [" + old + "] FROM [" + table + "]");
                // Readers of the stock card count on the table, so it stays with its key even without fields.
                db().execute("CREATE TABLE [" + fresh + "](" + key + " int PRIMARY KEY CLUSTERED" +
                             (columns.isEmpty() ? QString() : ",\n" + columns.join(",\n")) + ")");
                db().execute("DELETE FROM KULLANICIALANLAR WHERE TABLOADI = :TABLE", table);
                for (int row = 0; row < tmpAlanlar.rowCount(); ++row) {
                    const auto at = [&](const char* name) { return tmpAlanlar.valueAt(row, tmpAlanlar[name]); };
                    db().execute("INSERT INTO KULLANICIALANLAR (TABLOADI, ALANADI, TIP, UZUNLUK, ETIKET, ITEMINDEX) "
                                 "VALUES (:TABLE, :NAME, :TYPE, :LENGTH, :CAPTION, :ITEMINDEX)",
                                 table, at("alanadi").toString().toUpper(), at("tip").toString().toUpper(),
                                 at("uzunluk"), at("etiket"), row + 1);
                }
                dropIfThere(table);
                if (!oldColumns.isEmpty())
                    db().execute("INSERT INTO [" + fresh + "] (" + newColumns.join(",") + ") Select " +
                                 oldColumns.join(",") + " FROM [" + old + "]");
                db().execute("SELECT * INTO [" + table + "] FROM [" + fresh + "]");
                db().execute("ALTER TABLE [" + table + "] ADD CONSTRAINT [PK_" + table + "] PRIMARY KEY (" + key + ")");
                dropIfThere(fresh);
                dropIfThere(old);
            });
        } catch (...) {
            load();
            throw;
        }
        load();
        MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
        Close();
    }
};

} // namespace

std::vector<TechnicalField> technicalFields() {
    std::vector<TechnicalField> fields;
    for (const Values& row : db().select("SELECT ALANADI, TIP, UZUNLUK, ETIKET FROM KULLANICIALANLAR WHERE "
                                         "TABLOADI = :TABLE ORDER BY ITEMINDEX, ALANADI",
                                         QString(TechnicalParametersTable))
                                 .rows)
        fields.push_back({row[0].toString().trimmed().toUpper(), row[1].toString().trimmed().toUpper(), row[2].toInt(),
                          row[3].toString()});
    return fields;
}

void editTechnicalFields(Form& card) {
    const auto window = makeForm<TfrmStockTekParamAlan>(&card);
    window->dosyakey = "STOCKID";
    window->ShowModal();
}

const RegisterForm<TfrmStockTekParamAlan> technicalParameters{"TfrmStockTekParamAlan"};

} // namespace kavrel
