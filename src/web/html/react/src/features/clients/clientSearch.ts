import type { Client } from './hooks';

// Case- and diacritics-blind text, so "sos" finds "Șoseaua" and "cluj" finds "CLUJ".
export function foldText(text: string): string {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase();
}

type Searchable = Pick<Client, 'name' | 'email' | 'description' | 'city' | 'contact_person' | 'phone' | 'custom_fields'>;

// Everything a user may type to find a client, fold once per load rather than per key stroke.
export function searchText(client: Searchable): string {
  const custom = Object.values((client.custom_fields ?? {}) as Record<string, string>);
  return foldText(
    [client.name, client.email, client.description, client.city, client.contact_person, client.phone, ...custom]
      .filter(Boolean)
      .join('\n'),
  );
}

// Every word typed must appear somewhere in the client's text.
export function filterClients<T extends Searchable>(clients: T[], haystacks: string[], query: string): T[] {
  const words = foldText(query).split(/\s+/).filter(Boolean);
  if (words.length === 0) return clients;
  return clients.filter((_, i) => words.every((w) => haystacks[i]!.includes(w)));
}
