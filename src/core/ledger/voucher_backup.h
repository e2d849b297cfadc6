#pragma once

namespace kavrel {

/// Copies a voucher of the current period, which is about to be deleted, into DACCRECEIPT and DACCRECEIPTITEM.
/// Raises when it cannot, so that the voucher stays.
void MuhFisYedekle(int FisRef);

} // namespace kavrel
