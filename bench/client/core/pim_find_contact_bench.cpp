// FindContact over a store folder of 5,000 contact files (the key is on the
// last one, so every file is read) next to listing the same folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "client/core/pim/pim_item_codec.h"

namespace {

constexpr int kContacts = 5000;

// The folder is written once, on the first call, and both benchmarks read it. The process id keeps
// parallel runs apart.
const std::filesystem::path& BenchStore() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("kx_pim_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "Contacts");
        for (int i = 1; i <= kContacts; ++i) {
            char uid[32];
            // Zero padding gives c00007 for 7, so file names sort in the order of the contact
            // numbers.
            std::snprintf(uid, sizeof uid, "c%05d", i);
            std::vector<kx::TPimComponent> file = kx::PimNewFile(kx::TPimKind::Contact, uid);
            kx::TContactItem item;
            item.FirstName = "Jan";
            item.LastName = "Novák " + std::to_string(i);
            item.Email1Address = "jan" + std::to_string(i) + "@example.cz";
            item.BusinessTelephoneNumber = "+420 111 222 333";
            item.MailingAddressStreet = "Dlouhá " + std::to_string(i);
            // Each contact has its own key, so {3, 5000} occurs in one file only, the last in name
            // order.
            item.Key = {3, i};
            // The item is written into the component held inside file, so this must come before
            // WritePimText turns file into text.
            kx::PimWriteContact(*kx::PimItemOf(kx::TPimKind::Contact, file), item);
            std::ofstream(dir / "Contacts" / (std::string(uid) + ".vcf"), std::ios::binary) << kx::WritePimText(file);
        }
        return dir;
    }();
    return root;
}

void BM_FindContact(benchmark::State& state) {
    // The application takes over the store through the unique_ptr and is connected once, outside
    // the timed loop.
    kx::TOutlookOLEApplication outlook(std::make_unique<kx::TPimFolderStore>(BenchStore()));
    outlook.Connect();
    for (auto _ : state) benchmark::DoNotOptimize(outlook.FindContact({3, kContacts}));
    // The lookup is repeated untimed to check its result: the contact with key {3, 5000} must come
    // back as number 5000.
    if (outlook.FindContact({3, kContacts}) != kContacts) state.SkipWithError("not found");
    // One search counts as 5000 items, so the rate is per contact file and compares with the
    // listing below.
    state.SetItemsProcessed(state.iterations() * kContacts);
}

void BM_ListContactFolder(benchmark::State& state) {
    const std::filesystem::path folder = BenchStore() / "Contacts";
    for (auto _ : state) {
        int count = 0;
        // Only directory entries and their extensions are looked at; no file is opened.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.path().extension() == ".vcf" ? 1 : 0;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}

}  // namespace

BENCHMARK(BM_FindContact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListContactFolder)->Unit(benchmark::kMillisecond);
