// Whether the last request reached the program; the frame shows a banner while it did not.
type Listener = (online: boolean) => void;

let online = true;
const listeners = new Set<Listener>();

export const connectionStatus = {
  get: () => online,
  set(value: boolean) {
    if (value === online) return;
    online = value;
    listeners.forEach((l) => l(value));
  },
  subscribe(listener: Listener) {
    listeners.add(listener);
    return () => {
      listeners.delete(listener);
    };
  },
};
