#pragma once
// The server requests of the loading sequence: the SQL statements of its
// steps (client SQL run by sqlSelect) and the parameter texts of the
// template requests. Every value filled in is a number or one of the
// fixed mode words; the property ids come normalised (NormalizeExPropIDs).
#include <cstdint>
#include <string>

namespace kx {
struct TTemplateHeader;
struct TTemplateStorage;
}  // namespace kx

namespace kx::stockpad {

// "Incoming", "Transfer", "Distributing" for modes 1, 2, 3 (empty otherwise).
std::string ModeWord(uint8_t mode);
// The class of the mode's number generators (-208, -357, -209).
int32_t GeneratorClassOfMode(uint8_t mode);

std::string UserStatement();
std::string GeneratorsStatement(uint8_t mode, int32_t solutionId);
std::string ReportHeadersParams(uint8_t mode, int32_t solutionId, const std::string& langId);
std::string ReportTemplateParams(const TTemplateHeader& header, const TTemplateStorage& storage,
                                 int32_t solutionId);
std::string ExPropsStatement(const std::string& exPropIds);
std::string PropertyValuesStatement(int32_t propertyId);
std::string StoresStatement(int32_t solutionId);
std::string StoreMaterialsStatement(int32_t solId, int32_t storeId);
std::string MaterialExPropsStatement(int32_t materialId, const std::string& exPropIds);
std::string MaterialTypesStatement(int32_t solutionId);
std::string TypeClassPropsStatement(int32_t solId, int32_t classId, const std::string& exPropIds);
std::string SuppliersStatement(int32_t solutionId);
std::string SupplierMaterialsStatement(int32_t solId, int32_t supplierId);
std::string CustomersStatement(int32_t solutionId);
std::string CustomerMaterialsStatement(int32_t solId, int32_t customerId);

}  // namespace kx::stockpad
