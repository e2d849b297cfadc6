#pragma once

namespace kavrel {

class TabSheet;
class TfrmFaturalar;

/// What a sales invoice needs besides when it goes abroad, to a traveller, to the public sector or to the
/// social-security institution.
class ExportDetails {
public:
    /// Lays itself out on the two pages, which it shows when they apply.
    ExportDetails(TfrmFaturalar& invoice, TabSheet& exportPage, TabSheet& payerPage);

    /// Shows what applies to the invoice as it stands.
    void IhracatAyarla();
    /// Lets the export and passenger details be changed, or not.
    void enableHeader(bool enabled);
    /// Gives the header being edited what its document type says, and shows the result.
    void takeDocumentType();
    /// Aborts when something that the tax office asks for is missing.
    void prepareSave();

private:
    void askAboutDomesticExport();
    void layOut();
    void wire();
    void TeslimSartiAyarla();
    void FobHesapla();
    void KamuSiniflandirmaKontrol();
    void AraciKurumKontrol();

    TfrmFaturalar& invoice;
    TabSheet &exportPage, &payerPage;
};

} // namespace kavrel
