import { describe, expect, it } from 'vitest';
import { prettyXml } from './prettyXml';

describe('prettyXml', () => {
  it.each([
    [
      'nested elements, text kept inline, attributes with ">" untouched',
      '<?xml version="1.0" encoding="UTF-8"?><Invoice xmlns="urn:x"><cbc:ID>F-1</cbc:ID><cac:Party note="a>b"><cbc:Name>A &amp; B</cbc:Name><cbc:Empty/></cac:Party></Invoice>',
      '<?xml version="1.0" encoding="UTF-8"?>\n<Invoice xmlns="urn:x">\n  <cbc:ID>F-1</cbc:ID>\n  <cac:Party note="a>b">\n    <cbc:Name>A &amp; B</cbc:Name>\n    <cbc:Empty/>\n  </cac:Party>\n</Invoice>',
    ],
    [
      'already indented text is indented the same way',
      '<a>\n    <b>1</b>\n\t<!-- note -->\n  <c></c>\n</a>\n',
      '<a>\n  <b>1</b>\n  <!-- note -->\n  <c></c>\n</a>',
    ],
    ['CDATA stays whole', '<a><![CDATA[<not a tag>]]></a>', '<a>\n  <![CDATA[<not a tag>]]>\n</a>'],
    ['text that is not XML comes back as it was', 'PK\u0003\u0004 binary', 'PK\u0003\u0004 binary'],
  ])('%s', (_name, input, expected) => expect(prettyXml(input)).toBe(expected));
});
