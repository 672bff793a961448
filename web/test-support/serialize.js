// The fake document's elements as SVG markup, for looking at the pictures
// outside a browser.
const escape = (s) => s.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('"', '&quot;');

export function serialize(node) {
  const attributes = [...node.attributes].map(([k, v]) => ` ${k}="${escape(v)}"`).join('');
  const inner = escape(node.text) + node.children.map(serialize).join('');
  return `<${node.localName}${attributes}>${inner}</${node.localName}>`;
}
