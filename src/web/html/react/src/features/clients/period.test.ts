import { describe, expect, it } from 'vitest';
import { dayOf, endDateTime, offsetOf, periodState, startDateTime } from './contracts/period';

describe('contract date-times', () => {
  it.each([
    ['2024-01-01T00:00:00', '2024-01-01', ''],
    ['2024-12-31T23:59:59.999999', '2024-12-31', ''],
    ['2024-01-01T00:00:00Z', '2024-01-01', 'Z'],
    ['2024-01-01T08:30:00+02:00', '2024-01-01', '+02:00'],
    ['2024-01-01T00:00:00-0530', '2024-01-01', '-0530'],
    ['2024-01-01', '2024-01-01', ''],
  ])('%s is the day %s with offset "%s"', (value, day, offset) => {
    expect(dayOf(value)).toBe(day);
    expect(offsetOf(value)).toBe(offset);
  });

  it('keeps a stored start whose day did not change, time and offset included', () => {
    expect(startDateTime('2024-01-01', '2024-01-01T08:30:00+02:00')).toBe('2024-01-01T08:30:00+02:00');
  });

  it('moves a start to midnight of the new day in the offset it had', () => {
    expect(startDateTime('2024-02-01', '2024-01-01T08:30:00+02:00')).toBe('2024-02-01T00:00:00+02:00');
    expect(startDateTime('2024-02-01', null)).toBe('2024-02-01T00:00:00');
  });

  it('ends on the last moment of the end day, in the offset of the start', () => {
    expect(endDateTime('2024-10-31', '2024-01-01T00:00:00')).toBe('2024-10-31T23:59:59.999999');
    expect(endDateTime('2024-10-31', '2024-01-01T00:00:00Z')).toBe('2024-10-31T23:59:59.999999Z');
    expect(endDateTime(null, '2024-01-01T00:00:00')).toBeNull();
  });

  it('lets a contract of one day end after it starts', () => {
    const start = startDateTime('2024-03-05');
    expect(endDateTime('2024-03-05', start)! > start).toBe(true);
  });
});

describe('where a contract stands', () => {
  const today = '2024-10-31';
  it.each([
    ['ACTIVE', '2024-01-01T00:00:00', '2024-10-31T23:59:59.999999', 'current'],
    ['ACTIVE', '2024-01-01T00:00:00', null, 'current'],
    ['ACTIVE', '2024-10-31T00:00:00', null, 'current'],
    ['ACTIVE', '2024-11-01T00:00:00', null, 'upcoming'],
    ['ACTIVE', '2024-01-01T00:00:00', '2024-10-30T23:59:59.999999', 'ended'],
    ['INACTIVE', '2024-01-01T00:00:00', null, 'inactive'],
  ])('%s from %s to %s is %s', (status, start_date, end_date, state) => {
    expect(periodState({ status, start_date, end_date }, today)).toBe(state);
  });
});
