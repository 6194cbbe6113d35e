import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';

// Each feature keeps its texts in locales/<language>/<feature>.json; the file name is the namespace.
const files = import.meta.glob<Record<string, unknown>>('./locales/*/*.json', { eager: true, import: 'default' });

const resources: Record<string, Record<string, Record<string, unknown>>> = {};
for (const [path, texts] of Object.entries(files)) {
  const m = /\.\/locales\/([^/]+)\/([^/]+)\.json$/.exec(path);
  if (!m) continue;
  const [, language, namespace] = m as unknown as [string, string, string];
  (resources[language] ??= {})[namespace] = texts;
}

export const LANGUAGES = ['ro', 'en'] as const;
export type Language = (typeof LANGUAGES)[number];
const STORAGE_KEY = 'quorvel.language';

function storedLanguage(): Language {
  try {
    const saved = localStorage.getItem(STORAGE_KEY);
    if (saved === 'en' || saved === 'ro') return saved;
  } catch {
    // Storage may be unavailable; Romanian is the default.
  }
  return 'ro';
}

void i18n.use(initReactI18next).init({
  resources,
  lng: storedLanguage(),
  fallbackLng: 'ro',
  defaultNS: 'common',
  ns: Object.keys(resources.ro ?? {}),
  interpolation: { escapeValue: false },
  returnNull: false,
});

export function setLanguage(language: Language) {
  try {
    localStorage.setItem(STORAGE_KEY, language);
  } catch {
    // Not kept across starts then; the switch still applies now.
  }
  void i18n.changeLanguage(language);
  document.documentElement.lang = language;
}

document.documentElement.lang = i18n.language;

export default i18n;
