import { describe, expect, it } from 'vitest';
import { filterClients, searchText } from './clientSearch';
import {
  clientInput,
  clientValues,
  customFieldProblems,
  customFieldsObject,
  cuiOf,
  emptyClientValues,
  fieldRow,
  withCustomField,
} from './details/clientForm';

const stored = {
  id: 7,
  name: 'Atelier Nord SRL',
  description: '',
  address: 'Str. Memorandumului 28',
  country: 'RO',
  state: '',
  county: 'Cluj',
  region: '',
  city: 'Cluj-Napoca',
  contact_person: '',
  email: 'office@nord.ro',
  phone: '',
  hourly_rate: 1234.5,
  currency: 'EUR',
  payment_due_days: 15,
  notes: '',
  background_color: '#ffffff',
  accent_color: '#123456',
  custom_fields: { 'Nr. Reg. Com.': 'J12/345/2020', CUI: 'RO123' },
  is_active: false,
};

describe('client form', () => {
  it('starts a new client with an empty CUI row first', () => {
    const v = emptyClientValues();
    expect(v.custom_fields.map((r) => r.key)).toEqual(['CUI']);
    expect(v.country).toBe('RO');
  });

  it('round-trips a stored client, custom fields in their order', () => {
    const input = clientInput(clientValues(stored as never));
    expect(input).toMatchObject({ name: stored.name, hourly_rate: 1234.5, payment_due_days: 15, currency: 'EUR' });
    expect(Object.keys(input.custom_fields)).toEqual(['Nr. Reg. Com.', 'CUI']);
    expect(input).not.toHaveProperty('id');
    expect(input).not.toHaveProperty('is_active');
  });

  it('sends the whole client, cleared colours back to their defaults', () => {
    const v = { ...clientValues(stored as never), background_color: '', accent_color: ' ', hourly_rate: '', payment_due_days: '' };
    const input = clientInput(v);
    expect(input).toMatchObject({ background_color: '#f8f9fa', accent_color: '#007bff', hourly_rate: 0, payment_due_days: 30 });
  });

  it('drops rows without a key or a value and trims both', () => {
    const rows = [fieldRow(' CUI ', ' RO1 '), fieldRow('Banca', ''), fieldRow('', ''), fieldRow('IBAN', 'RO49')];
    expect(customFieldsObject(rows)).toEqual({ CUI: 'RO1', IBAN: 'RO49' });
  });

  it('names a value without a key and a key used twice', () => {
    const rows = [fieldRow('CUI', 'RO1'), fieldRow('', 'x'), fieldRow(' CUI', 'RO2'), fieldRow('', '')];
    expect(customFieldProblems(rows)).toEqual({ 'custom_fields.1.key': 'keyRequired', 'custom_fields.2.key': 'keyRepeated' });
  });
});

describe('client search', () => {
  const clients = [
    { ...stored, id: 1, name: 'Șantierul Nou SRL', custom_fields: { CUI: 'RO999' }, city: 'Iași', email: '' },
    { ...stored, id: 2, name: 'ACME SRL', custom_fields: {}, city: 'Brașov', email: 'contact@acme.ro' },
  ];
  const haystacks = clients.map(searchText);
  it.each([
    ['', [1, 2]],
    ['santierul', [1]],
    ['acme', [2]],
    ['ro999', [1]],
    ['iasi', [1]],
    ['srl brasov', [2]],
    ['nimic', []],
  ])('"%s" finds %j', (query, ids) => {
    expect(filterClients(clients, haystacks, query).map((c) => c.id)).toEqual(ids);
  });
});

describe('filling from the register', () => {
  it('writes the trade register number into its row, a blank row, or a new one', () => {
    const keys = (rows: ReturnType<typeof fieldRow>[]) => rows.map((r) => `${r.key}=${r.value}`);
    const existing = [fieldRow('CUI', 'RO1'), fieldRow(' Nr. Reg. Com. ', 'old')];
    expect(keys(withCustomField(existing, 'Nr. Reg. Com.', 'J40/1/2020'))).toEqual(['CUI=RO1', ' Nr. Reg. Com. =J40/1/2020']);
    const blank = [fieldRow('CUI', 'RO1'), fieldRow('', '')];
    expect(keys(withCustomField(blank, 'Nr. Reg. Com.', 'J40/1/2020'))).toEqual(['CUI=RO1', 'Nr. Reg. Com.=J40/1/2020']);
    expect(keys(withCustomField([fieldRow('CUI', 'RO1')], 'Nr. Reg. Com.', 'J'))).toEqual(['CUI=RO1', 'Nr. Reg. Com.=J']);
    expect(existing[1]!.value).toBe('old');
  });

  it('reads the fiscal code from its row', () => {
    expect(cuiOf([fieldRow('IBAN', 'RO49'), fieldRow('CUI ', '123')])).toBe('123');
    expect(cuiOf([fieldRow('IBAN', 'RO49')])).toBe('');
  });
});
