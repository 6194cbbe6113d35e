#pragma once

#include <optional>
#include <string>

namespace quorvel {

// The visible signature's place on the page, in PDF points from the page's lower-left corner.
struct SignatureBox {
    int x1 = 50;
    int y1 = 50;
    int x2 = 250;
    int y2 = 150;

    // Each corner rounded to the nearest point: x 50.2 with width 200.4 ends at 251.
    static SignatureBox from(double x, double y, double width, double height);
    bool operator==(const SignatureBox&) const = default;
};

// What the signature field shows and records.
struct PdfSignatureRequest {
    std::string field_name = "Signature1";
    std::string signer_name = "Digital Signature";
    std::string reason = "Document approval";
    std::string document_title = "Invoice";  // accepted; nothing in the output uses it
    SignatureBox box;
    int page_number = 0;  // 0 is the first page
};

// The signing certificate as the user is shown it.
struct SigningCertificateInfo {
    std::string subject;        // one attribute per line
    std::string issuer;         // one attribute per line
    std::string serial_number;  // decimal
    std::string not_valid_before;
    std::string not_valid_after;
};

}  // namespace quorvel
