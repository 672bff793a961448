// Just enough of a document for the SVG-building code: elements with
// attributes, children and text, and a search by attribute for the tests.
class FakeElement {
  constructor(document, namespace, name) {
    this.ownerDocument = document;
    this.namespaceURI = namespace;
    this.localName = name;
    this.attributes = new Map();
    this.children = [];
    this.parentNode = null;
    this.text = '';
  }

  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }

  getAttribute(name) {
    return this.attributes.has(name) ? this.attributes.get(name) : null;
  }

  appendChild(child) {
    child.parentNode = this;
    this.children.push(child);
    return child;
  }

  removeChild(child) {
    this.children = this.children.filter((c) => c !== child);
    child.parentNode = null;
    return child;
  }

  get firstChild() {
    return this.children[0] ?? null;
  }

  set textContent(value) {
    this.text = String(value);
    this.children = [];
  }

  get textContent() {
    return this.text + this.children.map((c) => c.textContent).join('');
  }
}

export function fakeDocument() {
  const document = {
    createElementNS: (namespace, name) => new FakeElement(document, namespace, name),
  };
  return document;
}

// Every element under `root` (itself included) for which `test` holds.
export function findAll(root, test) {
  const found = [];
  const visit = (node) => {
    if (test(node)) found.push(node);
    node.children.forEach(visit);
  };
  visit(root);
  return found;
}

export const withAttribute = (name, value) => (node) =>
  value === undefined ? node.getAttribute(name) !== null : node.getAttribute(name) === String(value);
