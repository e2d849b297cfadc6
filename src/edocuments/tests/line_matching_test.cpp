#include "core/data/queries.h"
#include "edocuments/incoming/document_viewer.h"
#include "tests/support/books/small_firm.h"
#include "tests/support/edocuments/e_document_test.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

constexpr auto SupplierTaxNo = "4567890123";

/// An incoming e-invoice of the stationer's supplier: a pen under the supplier's own code, and the rent.
class LineMatching : public EDocumentTest {
protected:
    LineMatching() {
        db().execute("UPDATE ACT SET TAXNO = :NO WHERE ACTID = :ID", SupplierTaxNo, firm::Supplier);
        if (db().scalar("SELECT COUNT(*) FROM GLBCURR WHERE UNICODE = 'TRY'").toInt() == 0)
            db().execute("UPDATE GLBCURR SET UNICODE = 'TRY' WHERE CURRCODE = 'TL'");
    }

    std::unique_ptr<DocumentTables> document(const QString& taxNo = SupplierTaxNo, int sellerAccount = firm::Supplier,
                                             const QString& currency = "TRY") {
        auto tables = std::make_unique<DocumentTables>();
        tables->qBaslik_.append({{"faturaId", "cccccccc-1111-2222-3333-444444444444"},
                                 {"faturaNo", "ABC2026000000009"},
                                 {"faturaTuru", "TICARIFATURA"},
                                 {"paraBirimi", currency}});
        tables->qSatici_.append({{"unvan", "Cem Kağıtçılık"},
                                 {"vergiNo", taxNo},
                                 {"vergiDairesi", "Bornova"},
                                 {"sehir", "İzmir"},
                                 {"ilce", "Bornova"},
                                 {"caddeSokak", "Kıbrıs Şehitleri Cad."},
                                 {"binaAdi", "Ege Han"},
                                 {"binaNo", "12"},
                                 {"kapiNo", "3"},
                                 {"saticiACTID", sellerAccount}});
        tables->qDetay_.append({{"siraNo", 1},
                                {"saticiUrunKodu", "S-KLM"},
                                {"urunAdi", "Tükenmez kalem"},
                                {"miktar", 5.0},
                                {"birimFiyat", 6.0},
                                {"malHizmetMiktari", 30.0}});
        tables->qDetay_.append({{"siraNo", 2}, {"urunAdi", "Kira bedeli"}, {"miktar", 0.0}, {"birimFiyat", 250.0}});
        return tables;
    }

    static int view(DocumentTables& tables) {
        return eDocumentViewer->show(
            {tables, "cccccccc-1111-2222-3333-444444444444", {}, DeskDocuments{dteInvoice, edocIn}});
    }

    static QStringList staged(DocumentTables& tables) {
        QStringList lines;
        for (const DataRow line : tables.qDetay_.rows())
            lines << QStringList{line["ACTIONCODE"].AsString(), line["STOCKID"].AsString(), line["EXPREVID"].AsString(),
                                 line["EXPREVNO"].AsString()}
                         .join('|');
        return lines;
    }

    static QStringList remembered() {
        return rows("SELECT ACTIONCODE, STOCKID, EXPREVID, SELLERPRODNO, PRODUCTNAME FROM EINVMATCINGTRANS WHERE "
                    "ACTID = :ACTID ORDER BY UNIID",
                    {firm::Supplier});
    }
};

TEST_F(LineMatching, TheCardsChosenForASellerAreProposedForItsNextDocument) {
    auto first = document();
    whenShown("TfrmEBelgeGoster", [](Screen viewer) {
        EXPECT_FALSE(viewer.control("actCariEkle").Enabled());
        viewer.clickCell("gridDetay", 0, "CARDNO").type("KALEM\n");
        viewer.clickCell("gridDetay", 1, "ACTIONCODE").type("Gelir/Gider\n");
        viewer.clickCell("gridDetay", 1, "CARDNO").type("770.001\n");
        EXPECT_THAT(viewer.rows("gridDetay", {"CARDNAME", "miktar"}),
                    ElementsAre("Kurşun Kalem|5", "Kira Giderleri|1"));
        viewer.screenshot("incoming_line_matching");
        viewer.click("actFaturaKabulEt");
    });
    EXPECT_EQ(view(*first), mrYes);
    EXPECT_THAT(staged(*first), ElementsAre("STOCK|41||", "EXPREV||91|770.001"));
    EXPECT_THAT(remembered(), ElementsAre("STOCK|41|0|S-KLM|Tükenmez kalem", "EXPREV|0|91||Kira bedeli"));

    // The next document of the seller comes matched; moving the pen to an expense card moves what was remembered.
    auto next = document();
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        EXPECT_THAT(viewer.rows("gridDetay", {"CARDNO"}), ElementsAre("KALEM", "770.001"));
        viewer.clickCell("gridDetay", 0, "ACTIONCODE").type("Gelir/Gider\n");
        answer(Yes).to("Değişikliği kalıcı olarak yapmak");
        viewer.clickCell("gridDetay", 0, "CARDNO").type("770.001\n");
        viewer.click("actFaturaKabulEt");
    });
    EXPECT_EQ(view(*next), mrYes);
    // The line keeps the stock id it was read with; its kind tells what it is.
    EXPECT_THAT(staged(*next), ElementsAre("EXPREV||91|770.001", "EXPREV||91|770.001"));
    EXPECT_THAT(remembered(), ElementsAre("EXPREV|0|91|S-KLM|Tükenmez kalem", "EXPREV|0|91||Kira bedeli"));
}

TEST_F(LineMatching, AnUnknownSellerIsMadeACurrentAccountAndUnmatchedLinesAreAskedAbout) {
    auto tables = document("12345678901", NoSenderAccount);
    expectMessage("sistemde kayıtlı değildir");
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        EXPECT_TRUE(viewer.control("actCariEkle").Enabled());
        EXPECT_EQ(viewer.control("edSaticiUnvan").Hint(), ".Tanımsız.!");
        viewer.click("actCariEkle");
        EXPECT_FALSE(viewer.control("actCariEkle").Enabled());
        answer(No).to("Eşleştirilmemiş Stok bilgileri var");
        viewer.click("actFaturaKabulEt");
        EXPECT_TRUE(viewer.isOpen());
        answer(Yes).to("Eşleştirilmemiş Stok bilgileri var");
        viewer.click("actFaturaKabulEt");
    });
    EXPECT_EQ(view(*tables), mrYes);
    EXPECT_THAT(rows("SELECT ACTTYPE, ACTNAME, TAXNO, TCNO, TAXOFFICE, ADDRESS2, COUNTRY, EFATURA, STATUS FROM ACT "
                     "WHERE TCNO = '12345678901'"),
                ElementsAre("501|Cem Kağıtçılık||12345678901|Bornova|Ege Han 12/3|Türkiye|1|2"));
    EXPECT_GT(tables->qSatici_["saticiACTID"].AsInteger(), 0);
}

TEST_F(LineMatching, AnInvoiceInACurrencyTheBooksDoNotKnowIsNotAccepted) {
    auto tables = document(SupplierTaxNo, firm::Supplier, "XYZ");
    whenShown("TfrmEBelgeGoster", [this](Screen viewer) {
        viewer.clickCell("gridDetay", 0, "CARDNO").type("KALEM\n");
        expectMessage("Döviz sembolü : XYZ için Genel Tanımlardaki");
        viewer.click("actFaturaKabulEt");
        viewer.click("BitBtnKapat");
    });
    EXPECT_EQ(view(*tables), mrCancel);
    EXPECT_THAT(remembered(), testing::IsEmpty());
    EXPECT_EQ(tables->qDetay_["STOCKID"].AsInteger(), 0);
}

} // namespace
} // namespace kavrel
