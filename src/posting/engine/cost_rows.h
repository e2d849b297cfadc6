#pragma once

/// COSTTRANS: how a document (the "T" root) spreads its amount over the stock lines of others.
namespace kavrel {

void CostTransAdd(int VRoot, int VRootId, int VRootReceiptItemNo, int VTRoot, int VTRootId, int VStockId, double VPrice,
                  double VCostQty, double VCostValue);
void CostTransDelete(int VTRoot, int VTRootId);

} // namespace kavrel
