// Currencies offered in forms; RON first.
export const CURRENCIES = ['RON', 'EUR', 'USD', 'GBP', 'CHF', 'HUF', 'PLN', 'BGN', 'CZK', 'SEK', 'DKK', 'NOK'];

// Banks whose statements the program reads, by the names it stores.
export const SUPPORTED_BANKS = ['ING Bank', 'Revolut', 'Banca Transilvania', 'Libra Bank'];
