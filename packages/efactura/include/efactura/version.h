#pragma once

namespace efactura {

// The UBL customization this library writes.
const char* customization_id();

}  // namespace efactura
