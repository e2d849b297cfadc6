#pragma once

#include "platform/data/memory_data.h"

#include <QString>

/// The documents, slips and cards that other programs left in IMPORTDATA and IMPORTDATACARD, as the window of
/// transferred data shows them for review.
namespace kavrel {

class TfrmupDBForm;

inline constexpr int PaymentOpen = 5000, PaymentClosed = 5001;
inline constexpr int PayInCash = -1; ///< of ODEMESEKLI; 0 is none, any other value a bank
inline constexpr int CashCollection = 406, BankCollection = 407, CountSlip = 325, MaterialRequest = 315;

struct StagedTables {
    TupMemoryData& documents; ///< tmpFaturalar: one row a document, keyed by ROOT and GELENBASLIKID
    TupMemoryData& lines;     ///< tmpFaturalarDetay
    TupMemoryData& slips;     ///< tmpCariFis
    TupMemoryData& cards;     ///< tmpImportDataCard
};

/// What the pages of the window give every written document or slip.
struct PostingChoices {
    QString documentCode1, documentCode2;
    int documentEmployee = 0;
    QString slipCode1, slipCode2;
    int slipEmployee = 0;
    int defaultCashBox = 0; ///< PCashId
};

/// Kinds of document read from the staging table, in the order of their entry forms.
bool isStagedDocument(int root);
bool isStagedSlip(int root);

/// Fills the memory tables from the staging rows of the current company.
void TablodanAktar(StagedTables& tables);

/// Writes the ticked cards, documents and slips through their entry forms and removes the staging rows of what was
/// saved. `window` owns the entry forms while they are being filled.
void SistemeAktar(TfrmupDBForm& window, StagedTables& tables, const PostingChoices& choices);

} // namespace kavrel
