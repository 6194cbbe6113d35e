"""Prints the reference's sample invoice (pdf/invoice.py, sample_invoice) as JSON, so that the
program's PDF benchmark draws the same content as the ReportLab figure it is compared with.

  /usr/bin/python3 bench/pdf_reference_invoice.py REFERENCE_PDF_DIR LINES
"""
import json
import sys

sys.path.insert(0, sys.argv[1])
from invoice import sample_invoice  # noqa: E402

print(json.dumps(sample_invoice(int(sys.argv[2])), default=str, ensure_ascii=False))
