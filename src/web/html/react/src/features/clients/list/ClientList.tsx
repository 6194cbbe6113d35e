import { Badge, Box, Text, UnstyledButton } from '@mantine/core';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Link } from 'react-router-dom';
import { DEFAULT_COLORS } from '../details/clientForm';
import type { Client } from '../hooks';
import classes from './ClientList.module.css';

const ROW_HEIGHT = 52;

// Thousands of clients scroll as a window of rows: only what is visible is in the page.
export function ClientList({ clients }: { clients: Client[] }) {
  const { t } = useTranslation('clients');
  const scrollRef = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({
    count: clients.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 8,
    getItemKey: (i) => clients[i]!.id,
  });

  return (
    <Box className={classes.frame}>
      <div className={`${classes.row} ${classes.head}`}>
        <Text size="sm" fw={600}>{t('fields.name')}</Text>
        <Text size="sm" fw={600}>{t('fields.CUI')}</Text>
        <Text size="sm" fw={600} visibleFrom="md">{t('fields.city')}</Text>
        <Text size="sm" fw={600} visibleFrom="md">{t('fields.email')}</Text>
        <Text size="sm" fw={600}>{t('status')}</Text>
      </div>
      <div ref={scrollRef} className={classes.scroll} data-testid="clients-scroll">
        <div style={{ height: rows.getTotalSize(), position: 'relative' }}>
          {rows.getVirtualItems().map((item) => {
            const c = clients[item.index]!;
            const fields = (c.custom_fields ?? {}) as Record<string, string>;
            return (
              <UnstyledButton
                key={item.key}
                component={Link}
                to={`/clients/${c.id}`}
                className={`${classes.row} ${classes.item}`}
                style={{ transform: `translateY(${item.start}px)`, height: ROW_HEIGHT }}
                data-testid="client-row"
                data-client-id={c.id}
              >
                <div className={classes.nameCell}>
                  {/* Only a colour the user chose is worth a mark beside the name. */}
                  <span
                    className={classes.swatch}
                    style={{ background: c.accent_color === DEFAULT_COLORS.accent_color ? 'transparent' : c.accent_color }}
                  />
                  <Text size="sm" fw={500} truncate>{c.name}</Text>
                </div>
                <Text size="sm" ff="monospace" truncate>{fields.CUI ?? ''}</Text>
                <Text size="sm" truncate visibleFrom="md">{c.city}</Text>
                <Text size="sm" c="dimmed" truncate visibleFrom="md">{c.email}</Text>
                <div>
                  {c.is_active ? (
                    <Badge size="sm" color="teal" variant="light">{t('active')}</Badge>
                  ) : (
                    <Badge size="sm" color="gray" variant="light">{t('inactive')}</Badge>
                  )}
                </div>
              </UnstyledButton>
            );
          })}
        </div>
      </div>
    </Box>
  );
}
