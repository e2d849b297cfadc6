// The files of the integrator's own layout, whose element names are the fields of the document tables.
#include "edocuments/qnb/qnb_module.h"
#include "platform/os/files.h"

namespace kavrel {
namespace {

constexpr int FileMissing = -1, NoDocument = -2;
constexpr int MostNotes = 99, ExtraFieldLength = 255;

/// A table takes every child's name as a field, and keeps the fields it has; it stays open and empty.
void addChildFields(TupMemoryData& table, XmlNode node) {
    QStringList missing;
    for (const XmlNode child : node.children()) {
        if (!table.FindField(child.name()) && !missing.contains(child.name()))
            missing << child.name();
    }
    if (missing.isEmpty())
        return;
    table.Close();
    for (const QString& name : missing)
        table.declare(name, ftString, ExtraFieldLength);
    table.Open();
}

void copyChildren(DataSet& row, XmlNode node, const QStringList& fields) {
    for (const QString& field : fields) {
        if (row.FindField(field))
            SetFieldFromSameNamedChild(row, field, node);
    }
}

void readTax(DataSet& taxes, XmlNode tax) {
    copyChildren(taxes, tax, {"ad", "kod", "muafiyetSebebi", "matrah", "oran", "vergiTutari"});
}

void readParty(TupMemoryData& table, XmlNode party) {
    if (!party)
        return;
    addChildFields(table, party);
    table.Append();
    copyChildren(table, party, {"vergiNo", "vergiDairesi", "unvan",     "subeAdi", "ulke",   "sehir",  "ilce",
                                "eposta",  "caddeSokak",   "kasabaKoy", "binaAdi", "binaNo", "kapiNo", "postaKodu",
                                "tel",     "fax",          "webSitesi", "adi",     "soyadi", "etiket"});
    table.Post();
}

/// The elements of a name that follow one another from the first.
std::vector<XmlNode> run(XmlNode parent, const QString& name) {
    std::vector<XmlNode> found;
    bool started = false;
    for (const XmlNode child : parent.children()) {
        if (child.name() == name) {
            started = true;
            found.push_back(child);
        } else if (started) {
            break;
        }
    }
    return found;
}

} // namespace

int TdmFINANSBANK::ReadFaturaDocument(const QString& file) {
    emptyDocumentTables();
    if (!fileExists(file))
        return FileMissing;
    const XmlDocument xml(readFile(file));
    const XmlNode invoice = xml.root().name() == "fatura" ? xml.root() : xml.root()["fatura"];
    if (!invoice)
        return NoDocument;

    addChildFields(qBaslik_, invoice);
    qBaslik_.Append();
    copyChildren(qBaslik_, invoice,
                 {"faturaId", "faturaNo", "faturaTarihi", "faturaZamani", "faturaTipi", "faturaTuru", "paraBirimi",
                  "toplamMalHizmetMiktari", "toplamIskontoTutari", "toplamArtirimTutari", "vergiHaricToplam",
                  "vergiDahilTutar", "yuvarlamaTutari", "odenecekTutar"});

    readParty(qAlici_, invoice["alici"]);
    readParty(qSatici_, invoice["satici"]);
    GenerateSenderACTID();
    qSatici_.CheckBrowseMode();

    const std::vector<XmlNode> lines = run(invoice, "faturaSatir");
    if (!lines.empty())
        addChildFields(qDetay_, lines.front());
    int number = 0;
    for (const XmlNode line : lines) {
        qDetay_.Append();
        qDetay_["UNIID"] = ++number;
        qDetay_["STOCKID"] = -1;
        copyChildren(qDetay_, line,
                     {"siraNo", "aliciUrunKodu", "saticiUrunKodu", "ureticiUrunKodu", "markaAdi", "modelAdi", "urunAdi",
                      "Tanim", "birimKodu", "iskontoArtirimNedeni", "not", "birimFiyat", "miktar", "malHizmetMiktari",
                      "iskontoOrani", "iskontoTutari"});
        if (const XmlNode taxes = line["vergiler"]) {
            SetFieldFromSameNamedChild(qDetay_, "toplamVergiTutari", line);
            for (const XmlNode tax : run(taxes, "vergi")) {
                qDetayVergi_.Append();
                qDetayVergi_["parent_id"] = number;
                readTax(qDetayVergi_, tax);
                qDetayVergi_.Post();
            }
        }
        qDetay_.Post();
    }

    if (const XmlNode taxes = invoice["vergiler"]) {
        SetFieldFromSameNamedChild(qBaslik_, "toplamVergiTutari", taxes);
        for (const XmlNode tax : run(taxes, "vergi")) {
            qBaslikVergi_.Append();
            readTax(qBaslikVergi_, tax);
            qBaslikVergi_.Post();
        }
    }
    qBaslik_.Post();

    QStringList notes;
    for (const XmlNode note : run(invoice, "faturaNot")) {
        if (notes.size() == MostNotes)
            break;
        notes << note.text();
    }
    qNotlar_.append({{"Notlar", notes.join('\n')}});
    return 0;
}

} // namespace kavrel
