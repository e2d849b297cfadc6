#include "edocuments/ubl/model.h"

#include "core/text/text.h"
#include "platform/sql/error.h"

#include <numeric>

namespace kavrel {
namespace {

const QStringList ScenarioNames = {"TEMELFATURA",   "TICARIFATURA", "IHRACAT",     "YOLCUBERABERFATURA",
                                   "TEMELIRSALIYE", "EARSIVFATURA", "EARSIVBELGE", "KAMU"};
const QStringList TypeNames = {"SATIS",      "IADE",         "TEVKIFAT", "TEVKIFATIADE", "ISTISNA",
                               "OZELMATRAH", "IHRACKAYITLI", "SGK",      "SEVK"};

template <class Enum>
std::optional<Enum> valueNamed(const QStringList& names, const QString& name) {
    const qsizetype place = names.indexOf(name.trimmed().toUpper());
    return place < 0 ? std::nullopt : std::optional(static_cast<Enum>(place));
}

double total(const TVergiler& taxes, double TVergi::*amount) {
    return std::accumulate(taxes.begin(), taxes.end(), 0.0,
                           [&](double sum, const TVergi& tax) { return sum + tax.*amount; });
}

} // namespace

QString FaturaSenaryoName(TFaturaSenaryo scenario) { return ScenarioNames[static_cast<int>(scenario)]; }

QString BelgeTipiName(TBelgeTipi type) { return TypeNames[static_cast<int>(type)]; }

std::optional<TFaturaSenaryo> StrToFaturaSenaryo(const QString& name) {
    return valueNamed<TFaturaSenaryo>(ScenarioNames, name);
}

std::optional<TBelgeTipi> StrToBelgeTipi(const QString& name) { return valueNamed<TBelgeTipi>(TypeNames, name); }

std::optional<TOlcuBirimleri> TOlcuBirimleri::of(const QString& code) {
    static const QStringList codes =
        QString("B32 BAS BX C62 CCT CLT CMK CMQ CMT CPR CS CT D30 D40 DAY GMS GRM GT HUR K20 K58 "
                "K62 KGM KGS KH6 KJO KPR KSD KTM KWH KWT LPA LTR MLT MMQ MMT MON MTK MTQ MTR "
                "NCL NCR NM3 PA PR R9 SET SM3 T3 TWH 26 TNE DZN ANN")
            .split(' ');
    TOlcuBirimleri unit;
    unit.unitCode = code.trimmed().toUpper().remove('_');
    return codes.contains(unit.unitCode) ? std::optional(unit) : std::nullopt;
}

double TVergiler::ToplamVergi() const { return total(*this, &TVergi::Tutar); }

double TVergiler::TRToplamVergi() const { return total(*this, &TVergi::TRTutar); }

TVergi* TVergiler::MevcutMu(const TVergi& tax) {
    const auto identity = [](const TVergi& one) {
        return std::tie(one.Kodu, one.Oran, one.MuafiyetKodu, one.MuafiyetAciklama);
    };
    const auto found =
        std::ranges::find_if(*this, [&](const TVergi& other) { return identity(other) == identity(tax); });
    return found == end() ? nullptr : &*found;
}

TUBLDocument::TUBLDocument(TDocumentType kind, const QString& existingETTN)
    : DokumanTipi(kind), isEArchive(kind == dteArchiveInvoice),
      ETTN(existingETTN.isEmpty() ? NewGuidStr() : existingETTN) {}

void TUBLDocument::BaslikVergileriHesapla() {
    if (Kalemler.empty())
        throw Error("Fatura Ayrıntı kalemi bulunamadı!");
    Vergiler.clear();
    for (const TKalem& line : Kalemler) {
        for (const TVergi& tax : line.Vergiler) {
            TVergi* same = Vergiler.MevcutMu(tax);
            if (!same) {
                Vergiler.push_back(tax);
                continue;
            }
            same->Tutar += tax.Tutar;
            same->TRTutar += tax.TRTutar;
            if (tax.Matrah)
                same->Matrah = same->Matrah.value_or(0) + *tax.Matrah;
        }
    }
}

} // namespace kavrel
