#pragma once
// The text of a save document: the writer is closed (its document ended)
// before the text is handed out.
#include <string>
#include <utility>

#include "common/records/dataset_writer.h"

namespace kx {

template <class TState>
std::string SaveDocumentText(const TState& state, TDataSetWriterOptions options,
                             void (*write)(TDataSetWriter&, const TState&)) {
    std::string out;
    {
        TDataSetWriter w(out, std::move(options));
        write(w, state);
    }
    return out;
}

}  // namespace kx
