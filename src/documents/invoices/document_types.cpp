// The document types of sales and of purchases: what each kind of document can have preset, and checked.

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/definitions/document_type_form.h"
#include "platform/ui/screen.h"

#include <QFileInfo>

namespace kavrel {
namespace {

/// A column of DOCUMENTTYPE that a page may offer below its grid.
struct Setting {
    const char* column;
    const char* caption;
    /// "tick", "text", or the lookup definition that offers its values.
    const char* editor = "text";
};

// In the order in which they are shown
constexpr Setting settings[] = {
    {"VAT", "Kdv Oranı"},
    {"TAKEUPMULT", "Tevkifat Pay"},
    {"TAKEUPDIV", "Tevkifat Payda"},
    {"SHIPPINGVAT", "Nakliye Kdv"},
    {"ESERI", "E Belge Seri"},
    {"GROUPCODEACT", "Cari Grup Kodu"},
    {"BINDERID", "Cilt"},
    {"REPORTNAME", "Rapor Adı"},
    {"PRINTERNAME", "Yazıcı"},
    {"REPORTNAME2", "Rapor Adı 2"},
    {"PRINTERNAME2", "Yazıcı 2"},
    {"SENDMAILREPORT", "Talep Edene Gidecek Rapor"},
    {"TOLERANSRATE", "Tolerans Oranı(+)"},
    {"TOLERANSQTY", "Tolerans Miktarı(+)"},
    {"TOLERANSRATEMIN", "Tolerans Oranı(-)"},
    {"TOLERANSQTYMIN", "Tolerans Miktarı(-)"},
    {"GLBPAYMENTID", "Ödeme Tipi"},
    {"INSURANCERATE", "Bağkur %"},
    {"STOPPAGERATE", "Stopaj %"},
    {"FUNDRATE", "Fon %"},
    {"PASTUREFUNDRATE", "Mera Fonu %"},
    {"RUSUMRATE", "Rusum %"},
    {"BORSARATE", "Borsa %"},
    {"SERVICERATE", "Servis %"},
    {"KOMISYONRATE", "Komisyon %"},
    {"KOMISYONKDV", "Komisyon Kdv"},
    {"NAVLUN", "Navlun"},
    {"INDIRME", "İndirme"},
    {"HAMALIYE", "Hamaliye"},
    {"ACTID", "Müşteri", "ACTID"},
    {"CASHID", "Kasa", "CASHID"},
    {"CURRCASHID", "Döviz Kasa", "CASHID"},
    {"CASHIDC", "Çek Kasa No", "CASHID"},
    {"CASHIDS", "Senet Kasa No", "CASHID"},
    {"BANKID", "POS Hesap", "BANKIDPOS"},
    {"DEPOTIDENTRY", "Transfer Depo", "DEPOTID"},
    {"TAKEACCID", "Tevkifat Hesabı", "ACCID"},
    {"DISCOUNTACCID", "İskonto Hesabı", "ACCID"},
    {"ACCIDSTOPPAGE", "Stopaj Muh. Kodu", "ACCID"},
    {"ACCIDSHIPPING", "Nakliye Muh. Kodu", "ACCID"},
    {"ACCIDFUND", "Fon Muh. Kodu", "ACCID"},
    {"ACCIDINSURANCE", "Bağkur Muh. Kodu", "ACCID"},
    {"ACCIDPASTUREFUND", "Mera Fonu Muh. Kodu", "ACCID"},
    {"ACCIDBORSA", "Borsa Muh. Kodu", "ACCID"},
    {"ACCIDSERVICE", "Hizmet Muh. Kodu", "ACCID"},
    {"AUTOACC", "Oto. Muh.Fişi", "tick"},
    {"NOTCALCVAT", "Manuel Kdv", "tick"},
    {"EFAT", "E Fatura", "tick"},
    {"EARS", "E Arşiv", "tick"},
    {"EDESPATCH", "e-İrsaliye", "tick"},
    {"EGROWER", "eMüstahsil", "tick"},
    {"DEFAULTEINVDOCUMENTTYPE", "Şirketin e-Fatura Türü", "tick"},
    {"EXPORTENTRY", "İhraç Kayıtlı", "tick"},
    {"INVEXPORT", "Yurtdışı Faturası", "tick"},
    {"ISGOVINVOICE", "Kamu Faturası", "tick"},
    {"PRICEDIFF", "Fiyat Farkı Faturası", "tick"},
    {"WHOLESALE", "Toptan Satış", "tick"},
    {"APPROVE", "Onaylı", "tick"},
    {"NOTINVOICE", "Faturalaştırma", "tick"},
    {"CUTINGTYPE", "Fason Sevk", "tick"},
    {"LOTMERGE", "Fasonda Lotları Birleştir", "tick"},
    {"SENDMAILREQ", "Talep Edene Mail At", "tick"},
    {"STOCKAUTOREZERVE", "Lotsuz İşlemlerde Otomatik Reservasyon", "tick"},
    {"CUTADDPRICE", "Banka kesintilerini fiyatlara uygulama", "tick"},
    {"NOTRANSRECORD", "İşlemsiz Kayıt Girişi Olmasın", "tick"},
    {"NOTRANSNORECORD", "İşlemsiz Evrak Girişi Olmasın", "tick"},
    {"MERGESAMESTOCKDEL", "İrsaliye Faturalaşırken Stok Birleştir", "tick"},
    {"MERGESAMESTOCKORD", "Sipariş Faturalaşırken Stok Birleştir", "tick"},
};

/// A kind's page, the settings that it offers, and those that it calls otherwise.
struct KindPage {
    DocumentKindPage page;
    QString columns;
    std::map<QString, QString> captions = {};
};

const QString ofGoods = "VAT NOTCALCVAT REPORTNAME GROUPCODEACT ";
const QString needsSource = "NOTRANSRECORD NOTRANSNORECORD ";
const QString merges = "MERGESAMESTOCKDEL MERGESAMESTOCKORD ";
const QString ofInvoices =
    ofGoods + merges + "AUTOACC TAKEUPMULT TAKEUPDIV PRICEDIFF TAKEACCID CASHID DISCOUNTACCID ACCIDSTOPPAGE INVEXPORT ";
const QString ofSalesInvoices =
    ofInvoices + needsSource + "EXPORTENTRY SHIPPINGVAT ACCIDSHIPPING PRINTERNAME BINDERID ";
const QString ofDispatches = ofGoods + needsSource + "MERGESAMESTOCKORD NOTINVOICE CUTINGTYPE ";
const QString ofOrders = ofGoods + needsSource + "APPROVE NOTINVOICE SENDMAILREQ TOLERANSRATE TOLERANSQTY ";

std::map<QString, QString> sourceCaptions(const QString& document) {
    return {{"NOTRANSRECORD", "İşlemsiz " + document + " Kesmesin"}, {"NOTRANSNORECORD", "İşlemsiz Evrak Kesme"}};
}

std::vector<KindPage> salesKinds() {
    return {
        {{101, "Satış Faturası", "Fatura"},
         ofSalesInvoices + "WHOLESALE DEFAULTEINVDOCUMENTTYPE ISGOVINVOICE EFAT EARS ESERI",
         sourceCaptions("Fatura")},
        {{102, "Satış İrsaliyesi", "İrsaliye"}, ofDispatches + "LOTMERGE EDESPATCH ESERI", sourceCaptions("İrsaliye")},
        {{103, "Satış Siparişi", "Sipariş"},
         ofOrders + "ACTID CASHID BANKID PRINTERNAME STOCKAUTOREZERVE",
         {{"NOTRANSRECORD", "İşlemsiz Sipariş Kesmesin"},
          {"TOLERANSRATE", "Tolerans Oranı"},
          {"TOLERANSQTY", "Tolerans Miktarı"}}},
        {{111, "Satış Teklifi", "Teklif"}, ofGoods + "APPROVE"},
        {{105, "Perakende Satış"},
         "NOTCALCVAT VAT APPROVE ACTID CASHID BANKID GLBPAYMENTID CURRCASHID AUTOACC REPORTNAME PRINTERNAME "
         "REPORTNAME2 PRINTERNAME2"},
        {{112, "Taksitli Satış"},
         "ACTID NOTCALCVAT REPORTNAME CASHID DEPOTIDENTRY CUTADDPRICE CASHIDC CASHIDS KOMISYONRATE BINDERID",
         {{"CASHID", "Nakit Kasa No"}, {"KOMISYONRATE", "Vade Farkı"}}},
        {{104, "Satış İade Faturası", "İade Faturası"}, ofSalesInvoices},
        {{120, "Satış İade İrsaliyesi", "İade İrsaliyesi"},
         ofGoods + merges + "NOTINVOICE CUTINGTYPE",
         {{"CUTINGTYPE", "Fason İşlem"}}},
    };
}

std::vector<KindPage> purchaseKinds() {
    return {
        {{201, "Satınalma Faturası", "Fatura"},
         ofInvoices + needsSource + "EXPORTENTRY SHIPPINGVAT",
         sourceCaptions("Fatura")},
        {{202, "Satınalma İrsaliyesi", "İrsaliye"}, ofDispatches, sourceCaptions("İrsaliye")},
        {{203, "Satınalma Siparişi", "Sipariş"},
         ofOrders + "SENDMAILREPORT CUTINGTYPE TOLERANSRATEMIN TOLERANSQTYMIN",
         sourceCaptions("Sipariş")},
        {{213, "Satınalma Teklifi", "Teklif"}, ofGoods + "APPROVE"},
        {{219, "Müstahsil Makbuzu"},
         "INSURANCERATE NOTCALCVAT STOPPAGERATE FUNDRATE PASTUREFUNDRATE ACCIDSTOPPAGE ACCIDFUND ACCIDINSURANCE "
         "ACCIDPASTUREFUND ACCIDBORSA ACCIDSERVICE RUSUMRATE KOMISYONRATE BORSARATE KOMISYONKDV NAVLUN REPORTNAME "
         "INDIRME HAMALIYE MERGESAMESTOCKDEL CASHID SERVICERATE ESERI EGROWER",
         {{"MERGESAMESTOCKDEL", "İrsaliye Müstahsile Bağlanırken Stok Birleştir"}}},
        {{204, "Satınalma İade Faturası", "İade Faturaları"}, ofInvoices + "EFAT EARS ESERI"},
        {{220, "Satınalma İade İrsaliyesi", "İade İrsaliye"}, ofGoods + merges + "EDESPATCH ESERI"},
    };
}

ChoiceItems binders() {
    return readComboValues(nullptr, "SELECT BINDERID, BINDERNAME FROM INVOICEBINDERDEF WHERE " + CompanyPeriodCond());
}

void chooseReportFile(DataSet& type, const QString& column) {
    const QString file = dialogs().chooseFile({.filter = "Raporlar (*.fr3)", .path = session().ReportPath});
    if (file.isEmpty())
        return;
    type.Edit();
    type[column] = QFileInfo(file).fileName();
}

EditItem editorOf(TupQuery& types, const Setting& setting, const QString& caption) {
    const QString column = setting.column, editor = setting.editor;
    if (editor == "tick")
        return Check{column, caption};
    if (column == "BINDERID")
        return Choice{column, caption, binders()};
    if (column == "GLBPAYMENTID")
        return Choice{column, caption, {{1, "Taksitlere"}, {2, "Toplama"}}};
    if (column.startsWith("REPORTNAME"))
        return Edit{column, caption}.onButton([&types, column] { chooseReportFile(types, column); });
    if (editor == "text")
        return Edit{column, caption};

    // A card shows by its number, which the page's statement reads along.
    const QString number = column + "_NO", card = editor.left(editor.indexOf("ID"));
    const QString table = "FROM DOCUMENTTYPE";
    types.SQL.replace(table, table + QString(" OUTER APPLY (SELECT TOP 1 C.%1NO %4 FROM %2 C"
                                             " WHERE C.COMPANYID = DOCUMENTTYPE.COMPANYID"
                                             " AND C.%1ID = DOCUMENTTYPE.%3) OF_%3")
                                         .arg(card, lookupDefinition(editor).tablename, column, number));
    declareLookup(types, column, {{number, card + "NO"}}, editor);
    return Lookup{number, caption};
}

/// The part that both screens share.
class TradeDocumentTypes : public TfrmUpEvrakTanim {
protected:
    TupQuery& addKind(KindPage kind) {
        std::vector<Column> columns{Column{"DOCUMENTTYPE"}.width(12),
                                    Column{"DESCRIPTION", "Açıklama"}.width(20),
                                    {"RECEIPTNO", "Fiş No"},
                                    Column{"PAYMENTTYPE", "Açık Kapalı"}.choice(),
                                    Column{"STOCKPRICETYPE", "Stok Fiyat Tipi"}.choice(),
                                    Column{"DEPOTID", "Depo"}.choice()};
        if (kind.page.root != kind::ProducerReceipt)
            columns.push_back(Column{"VATINOUT", "Kdv D/H"}.choice({{true, "Dahil"}, {false, "Hariç"}}));
        kind.page.hasNotes = true;
        TupQuery& types = documentTypes(kind.page, columns);

        const QStringList offered = kind.columns.split(' ', Qt::SkipEmptyParts);
        std::vector<Item> edits, ticks;
        for (const Setting& setting : settings) {
            if (!offered.contains(setting.column))
                continue;
            const auto own = kind.captions.find(setting.column);
            (setting.editor == QString("tick") ? ticks : edits)
                .push_back(editorOf(types, setting, own == kind.captions.end() ? setting.caption : own->second)
                               .named(QString("edt%1_%2").arg(setting.column).arg(kind.page.root)));
        }
        types.describe();
        page(types,
             Pages{Page{"Değerler", inThreeColumns(edits)}, Page{"Seçenekler", inThreeColumns(ticks)}}.weight(0));
        viewOf(types)->ColumnAutoWidth = true;
        return types;
    }

private:
    static ContainerItem inThreeColumns(const std::vector<Item>& items) {
        const size_t length = (items.size() + 2) / 3;
        ContainerItem row = Columns{};
        for (size_t column = 0; column < 3; ++column) {
            ContainerItem fields = Fields{};
            for (size_t index = column * length; index < std::min((column + 1) * length, items.size()); ++index)
                fields.add(items[index]);
            row.add(fields);
        }
        return row;
    }
};

class TfrmSatisTanimlari final : public TradeDocumentTypes {
    void define() override {
        Caption = "Satış Tanımları";
        section("Evrak Türleri");
        for (const KindPage& kind : salesKinds()) {
            TupQuery& types = addKind(kind);
            types.BeforePost += [this](DataSet& type) { checkEDocumentType(type); };
            if (kind.page.root == kind::SalesInvoice)
                wireInvoiceTypes(types);
        }
    }

    void checkEDocumentType(DataSet& type) const {
        if (type["EFAT"].AsBoolean() && type["EARS"].AsBoolean()) {
            MsgUyar("E Fatura ve E Arşiv Birlikte İşaretlenemez");
            type["EFAT"] = type["EARS"] = false;
        }
        if (OnLoadPage || !type["ESERI"].AsString().isEmpty())
            return;
        for (const auto& [flag, name] :
             {std::pair{"EDESPATCH", "e-İrsaliye"}, {"EFAT", "e-Faturaya"}, {"EARS", "e-Arşiv Faturaya"}}) {
            if (type[flag].AsBoolean())
                MessageAbort(name + QString(" ait e-belge Serisini girin."));
        }
    }

    static void wireInvoiceTypes(TupQuery& types) {
        static const QStringList exclusive{"ISGOVINVOICE", "INVEXPORT", "EXPORTENTRY"};
        for (const QString& name : exclusive) {
            types[name].OnChange += [&types](Field& flag) {
                for (const QString& other : exclusive) {
                    if (flag.AsBoolean() && other != flag.FieldName())
                        types[other] = false;
                }
            };
        }
        types.AfterPost += [&types] {
            if (types["DEFAULTEINVDOCUMENTTYPE"].AsBoolean() &&
                db().execute(
                    "UPDATE DOCUMENTTYPE SET DEFAULTEINVDOCUMENTTYPE = 0 WHERE COMPANYID = :CI AND ROOT = :ROOT"
                    " AND DEFAULTEINVDOCUMENTTYPE = 1 AND DOCUMENTTYPEID <> :ID",
                    session().CompanyId, types["ROOT"], types["DOCUMENTTYPEID"]) > 0)
                types.Refresh();
        };
    }
};

class TfrmSatinalmaTanimlari final : public TradeDocumentTypes {
    void define() override {
        Caption = "Satınalma Tanımları";
        section("Evrak Türleri");
        for (const KindPage& kind : purchaseKinds())
            addKind(kind);
        get<Control>("cbDefaultDocumentType").Caption = "Öncelikli Evrak Türü";
    }
};

/// The types of income and expense receipts, and of freelance receipts.
class TfrmExprevTanimlari final : public TfrmUpEvrakTanim {
    void define() override {
        Caption = "Gelir & Gider Tanımları";
        section("Gelir & Gider İşl. Evrak Türleri");
        for (const auto& [root, name] : {std::pair{802, "Gelir Fişleri"},
                                         {803, "Gider Fişleri"},
                                         {806, "Gelir İade Fişleri"},
                                         {804, "Gider İade Fişleri"}})
            addKind({root, name}, true);
        section("SMMM");
        addKind({811, "SMMM Satış"}, false);
        addKind({809, "SMMM Satınalma"}, false);
        get<Control>("cbDefaultDocumentType").Caption = "Öncelikli Evrak Türü";
    }

    void addKind(const DocumentKindPage& kind, bool ofReceipts) {
        std::vector<Column> columns{Column{"DOCUMENTTYPE", "Evrak Türü"}.width(12),
                                    Column{"DESCRIPTION", "Açıklama"}.width(20),
                                    {"RECEIPTNO", "Fiş No"},
                                    Column{"DEFAULTDESC", "Öndeğer Açıklama"}.width(20),
                                    {"AUTOACC", "Oto. Muh.Fişi"},
                                    Column{"PAYMENTTYPE", "Açık / Kapalı"}.choice(),
                                    {"NOTCALCVAT", "Manuel Kdv"}};
        if (ofReceipts) {
            columns.push_back({"VAT", "KDV"});
            columns.push_back(Column{"VATINOUT", "Kdv D/H"}.choice({{true, "Dahil"}, {false, "Hariç"}}));
        }
        DocumentKindPage withNotes = kind;
        withNotes.hasNotes = true;
        TupQuery& types = documentTypes(withNotes, columns);
        if (!ofReceipts)
            return types.describe();
        // The withholding account, its ratio on one row, and the cash box.
        const auto edit = [&](const QString& column, const QString& caption) {
            const auto setting =
                std::ranges::find_if(settings, [&](const Setting& each) { return column == each.column; });
            return editorOf(types, *setting, caption).named(QString("edt%1_%2").arg(column).arg(kind.root));
        };
        ContainerItem fields =
            Fields{edit("TAKEACCID", "Tevkifat Hesabı"),
                   Inline{edit("TAKEUPMULT", "Tevkifat Pay / Payda").width(6), edit("TAKEUPDIV", QString()).width(6)},
                   edit("CASHID", "Kasa")};
        types.describe();
        page(types, Columns{fields, Stretch{}}.weight(0));
    }
};

const RegisterForm<TfrmSatisTanimlari> sales{"TfrmSatisTanimlari"};
const RegisterForm<TfrmExprevTanimlari> incomeAndExpenses{"TfrmExprevTanimlari"};
const RegisterForm<TfrmSatinalmaTanimlari> purchases{"TfrmSatinalmaTanimlari"};

} // namespace
} // namespace kavrel
