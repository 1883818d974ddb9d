#pragma once

namespace numchart {

// The paper a document of charts is laid out on, portrait.
enum class PaperSize { A4, Letter };

}  // namespace numchart
