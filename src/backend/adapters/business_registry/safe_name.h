#pragma once

#include <string>

namespace quorvel {

// Directory name for a business name: letters, digits and spaces kept (in the full Unicode
// sense, so "ș" stays), words joined with "_", lower case. "Acme Consulting S.R.L." gives
// "acme_consulting_srl"; a name without letters or digits gives "".
std::string safe_business_name(const std::string& name);

}  // namespace quorvel
