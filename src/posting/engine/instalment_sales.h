#pragma once

#include "core/documents/root_record.h"

namespace kavrel {

class DataSet;

/// Writes the movements of a saved instalment sale: the account's debit of the whole sale and its credits for what
/// was paid at once in cash and by card, the cash box's debit, the card payments spread over the bank's instalments
/// and the stock exits (with entries into the document type's receiving warehouse, where it names one).
void cmdTaksitliSatisEntegre(int COMPANYID, int CPERIODID, int RECEIPTID);
/// The same for a sale kept in the instalment-sale tables, whose stock moves only through that warehouse.
void cmdPartySalesEntegre(int COMPANYID, int CPERIODID, int RECEIPTID);

/// The customer's papers of an instalment sale's payment plan (VE_INVOICEPAYMENTCS), made into cards in the
/// portfolio. With "Sil" it removes the sale's payment plan instead; any other value ("Ekle") makes the cards, cheques
/// first and then notes, each with its account credit, its portfolio debit and its first position.
void TaksitliSatisKapamaIslemleri(const TRootRecord& VRoot, const QString& IslemTipi);

/// One card of the kind `CsType` (502 customer cheque, 510 customer note) at `LastPosition`, from the payment row
/// that `VData` is on, with its three movements.
void TaksitliSatisCSOlustur(const TRootRecord& VRoot, DataSet& VData, int CsType, int LastPosition);

} // namespace kavrel
